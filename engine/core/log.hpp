#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warn = 1, Error = 2, Off = 3 };

const char* LogLevelName(LogLevel level);

// Diagnostics of the engine and the app. Messages go to a replaceable sink (stderr by default).
// Format strings use "{}" for each argument in order: Log::Info("loaded {} cells", n).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    template <class... A>
    static void Info(std::string_view fmt, A&&... args) { Write(LogLevel::Info, fmt, std::forward<A>(args)...); }
    template <class... A>
    static void Warn(std::string_view fmt, A&&... args) { Write(LogLevel::Warn, fmt, std::forward<A>(args)...); }
    template <class... A>
    static void Error(std::string_view fmt, A&&... args) { Write(LogLevel::Error, fmt, std::forward<A>(args)...); }

    template <class... A>
    static void Write(LogLevel level, std::string_view fmt, A&&... args) {
        if (level < minLevel_) return;
        if constexpr (sizeof...(A) == 0) {
            Emit(level, fmt);
        } else {
            std::vector<std::string> parts;
            parts.reserve(sizeof...(A));
            (parts.push_back(ToString(std::forward<A>(args))), ...);
            Emit(level, Format(fmt, parts));
        }
    }

    // Replaces the sink and returns the previous one; an empty sink restores stderr.
    static Sink SetSink(Sink sink);
    static void SetLevel(LogLevel minLevel) { minLevel_ = minLevel; }
    static LogLevel level() { return minLevel_; }

    // Substitutes "{}" placeholders in order; extra arguments are appended, "{{" and "}}" are literal braces.
    static std::string Format(std::string_view fmt, const std::vector<std::string>& args);

private:
    template <class T>
    static std::string ToString(T&& v) {
        if constexpr (std::is_convertible_v<T, std::string_view>) {
            return std::string(std::string_view(v));
        } else if constexpr (std::is_same_v<std::decay_t<T>, bool>) {
            return v ? "true" : "false";
        } else {
            std::ostringstream s;
            s << v;
            return s.str();
        }
    }
    static void Emit(LogLevel level, std::string_view text);
    static inline LogLevel minLevel_ = LogLevel::Info;
};

// Collects log lines for as long as it lives (tests use it to check diagnostics), then puts the
// previous sink back.
class ScopedLogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    explicit ScopedLogCapture(bool alsoForward = false);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(std::string_view needle, LogLevel atLeast = LogLevel::Info) const;
    std::size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

}  // namespace engine
