/*
 * Turns a file dialog request into a zenity or kdialog command line, runs it as a child process
 * and reads the chosen paths from its standard output. Open picks the program, builds the
 * arguments and wraps the process in a DialogProcess, which the caller polls until it returns true
 * before reading its paths and error. A missing program or a failed start comes back as a dialog
 * that is already finished, so Open never returns null.
 */
#include "platform/desktop/desktop_file_dialogs.hpp"

#include <cstdlib>

#include "engine/core/log.hpp"
#include "platform/desktop/subprocess.hpp"

namespace platform {

namespace {

// Changes only ASCII a to z, whatever the locale; the bytes of multi-byte characters pass through
// as they are.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// "*.png *.PNG *.jpg ..." : the dialogs match patterns case by case, and cameras write ".JPG".
std::string Patterns(const std::vector<std::string>& extensions) {
    std::string out;
    for (const auto& e : extensions) {
        for (const std::string& v : {e, Upper(e)}) {
            if (!out.empty()) out += ' ';
            out += "*." + v;
            // The first pass has v == e, so an extension that is already upper case or has no
            // letters is listed once, while "png" gives "*.png *.PNG".
            if (v == Upper(v) && v == e) break;  // no letters to change
        }
    }
    return out;
}

// An unset or empty HOME gives the current folder. The result is never empty, so appending "/" and
// a name cannot point at the root folder by accident.
std::string StartFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) : std::string(".");
}

class DialogProcess final : public app::PendingDialog {
public:
    DialogProcess(std::optional<Subprocess> process, std::string failure, std::string program)
        : process_(std::move(process)), program_(std::move(program)) {
        error = std::move(failure);
    }

    // The poll that finds the child ended runs Finish, which clears process_; later polls return
    // true at once and do not add the paths a second time.
    bool Poll() override {
        if (!process_) return true;
        if (!process_->Poll()) return false;
        Finish();
        return true;
    }

private:
    void Finish() {
        const auto code = process_->exitCode();
        // The code is an optional. An empty one equals neither 0 nor 1, so a child without an exit
        // code lands in the failure branch and is reported as killed.
        if (code == 0) {
            std::string out = process_->output();
            std::size_t start = 0;
            // One path per line: empty lines are skipped, and a last line without a newline still
            // counts.
            while (start < out.size()) {
                std::size_t end = out.find('\n', start);
                if (end == std::string::npos) end = out.size();
                if (end > start) paths.push_back(out.substr(start, end - start));
                start = end + 1;
            }
        } else if (code != 1) {
            // 1 is the cancel button or a closed dialog; anything else is the program failing.
            error = program_ + " failed" + (code ? " with exit code " + std::to_string(*code) : std::string(" (killed)"));
            engine::Log::Warn("file dialog: {}", error);
        }
        process_.reset();
    }

    std::optional<Subprocess> process_;
    std::string program_;
};

}  // namespace

std::optional<std::string> DesktopFileDialogs::ChooseProgram() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    // The variable can be a colon-separated list, hence the substring search. It only sets the
    // order; the other program is used when the preferred one is not found.
    const bool kde = desktop && std::string_view(desktop).find("KDE") != std::string_view::npos;
    const char* order[2] = {kde ? "kdialog" : "zenity", kde ? "zenity" : "kdialog"};
    for (const char* p : order)
        if (FindOnPath(p)) return std::string(p);
    return std::nullopt;
}

std::vector<std::string> DesktopFileDialogs::Arguments(const std::string& program, const app::FileDialogRequest& r) {
    using Kind = app::FileDialogRequest::Kind;
    std::vector<std::string> a{program};
    if (program == "kdialog") {
        a.insert(a.end(), {"--title", r.title});
        if (r.kind == Kind::ChooseFolder) {
            a.insert(a.end(), {"--getexistingdirectory", StartFolder()});
        } else if (r.kind == Kind::SaveFile) {
            a.insert(a.end(), {"--getsavefilename", StartFolder() + "/" + r.suggestedName});
        } else {
            a.push_back("--getopenfilename");
            if (r.multiple) a.insert(a.end(), {"--multiple", "--separate-output"});
            a.push_back(StartFolder());
            // The two programs want the filter in opposite order: "*.png *.PNG|Images" for
            // kdialog, "Images | *.png *.PNG" for zenity.
            if (!r.extensions.empty()) a.push_back(Patterns(r.extensions) + "|" + r.filterName);
        }
        return a;
    }
    a.insert(a.end(), {"--file-selection", "--title=" + r.title});
    if (r.kind == Kind::ChooseFolder) {
        a.push_back("--directory");
    } else if (r.kind == Kind::SaveFile) {
        a.insert(a.end(), {"--save", "--confirm-overwrite", "--filename=" + StartFolder() + "/" + r.suggestedName});
    } else {
        // zenity joins several paths with '|' by default; the newline makes its output the
        // one-per-line form that Finish splits.
        if (r.multiple) a.insert(a.end(), {"--multiple", "--separator=\n"});
        if (!r.extensions.empty()) a.push_back("--file-filter=" + r.filterName + " | " + Patterns(r.extensions));
    }
    return a;
}

std::unique_ptr<app::PendingDialog> DesktopFileDialogs::Open(const app::FileDialogRequest& request) {
    const auto program = ChooseProgram();
    if (!program) {
        return std::make_unique<DialogProcess>(std::nullopt, "no file dialog program found; install zenity or kdialog",
                                               "");
    }
    std::string error;
    Subprocess::Options options;
    options.captureStdout = true;
    options.discardStderr = true;  // the toolkits' warnings are no concern of the tool's
    auto process = Subprocess::Start(Arguments(*program, request), options, &error);
    if (!process) engine::Log::Warn("file dialog: {}", error);
    return std::make_unique<DialogProcess>(std::move(process), error, *program);
}

}  // namespace platform
