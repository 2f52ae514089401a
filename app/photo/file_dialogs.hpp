#pragma once

#include <memory>
#include <string>
#include <vector>

namespace app {

// What the app asks of the desktop's file and folder dialogs.
struct FileDialogRequest {
    enum class Kind { OpenFiles, ChooseFolder, SaveFile };
    Kind kind = Kind::OpenFiles;
    std::string suggestedName;            // save only: the file name offered
    std::string title;
    std::string filterName;               // open only: the filter's name ("Image Files")
    std::vector<std::string> extensions;  // open only: without dots ("png", "jpg" ...)
    bool multiple = false;                // open only: several files may be picked
};

// A dialog on screen. The tool polls it once a frame, so the window goes on drawing meanwhile.
class PendingDialog {
public:
    virtual ~PendingDialog() = default;
    // True once the dialog has been answered (or could not be shown); paths and error are then final.
    virtual bool Poll() = 0;

    std::vector<std::string> paths;  // what was picked, in the dialog's order; empty when cancelled
    std::string error;               // why no dialog could be shown; empty otherwise
};

// The desktop's dialogs. Without an installed service every dialog answers at once with an error.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::unique_ptr<PendingDialog> Open(const FileDialogRequest& request) = 0;

    static void Install(std::shared_ptr<FileDialogs> dialogs) { Slot() = std::move(dialogs); }
    static std::unique_ptr<PendingDialog> Show(const FileDialogRequest& request);

private:
    static std::shared_ptr<FileDialogs>& Slot() {
        static std::shared_ptr<FileDialogs> dialogs;
        return dialogs;
    }
};

inline std::unique_ptr<PendingDialog> FileDialogs::Show(const FileDialogRequest& request) {
    if (Slot()) return Slot()->Open(request);
    struct Unavailable final : PendingDialog {
        bool Poll() override { return true; }
    };
    auto none = std::make_unique<Unavailable>();
    none->error = "this system offers no file dialogs";
    return none;
}

}  // namespace app
