/*
 * Formats log text and hands it to one process-wide sink, or to stderr while that sink is empty.
 * Format expands the placeholders, Emit delivers the finished line, and SetSink swaps the
 * receiver. ScopedLogCapture is built on that swap: it installs a recording sink, answers queries
 * on the recorded lines, and reinstates the earlier sink when destroyed.
 */
#include "engine/core/log.hpp"

#include <cstdio>

namespace engine {

namespace {
// A function-local static is built on first use, so code that logs during static initialisation
// already finds a constructed sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
        case LogLevel::Off: return "off";
    }
    return "?";
}

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void Log::Emit(LogLevel level, std::string_view text) {
    if (auto& sink = CurrentSink()) {
        sink(level, text);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

std::string Log::Format(std::string_view fmt, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(fmt.size() + 16 * args.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c == '{' && i + 1 < fmt.size() && fmt[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
            if (next < args.size()) out += args[next++];
            ++i;
        } else {
            out += c;
        }
    }
    // Arguments left without a placeholder still appear: "a {}" with 1 and 2 gives "a 1 2".
    for (; next < args.size(); ++next) {
        out += ' ';
        out += args[next];
    }
    return out;
}

ScopedLogCapture::ScopedLogCapture(bool alsoForward) {
    previous_ = Log::SetSink(nullptr);
    Log::Sink forward = alsoForward ? previous_ : Log::Sink{};
    // The lambda holds `this`, so nested captures must end in reverse order of their creation.
    Log::SetSink([this, forward](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
        if (forward) forward(level, text);
    });
}

ScopedLogCapture::~ScopedLogCapture() { Log::SetSink(std::move(previous_)); }

bool ScopedLogCapture::Contains(std::string_view needle, LogLevel atLeast) const {
    for (const auto& l : lines_)
        if (l.level >= atLeast && l.text.find(needle) != std::string::npos) return true;
    return false;
}

std::size_t ScopedLogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& l : lines_) n += l.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
