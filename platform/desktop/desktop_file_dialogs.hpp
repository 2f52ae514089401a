#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/photo/file_dialogs.hpp"

namespace platform {

// The desktop's file and folder dialogs, shown by zenity or kdialog (whichever is installed; on
// a KDE desktop kdialog first). Each dialog is its own child program, started with an argument
// list and polled once a frame; its answer is read from its output. Exit code 1 is a cancel.
class DesktopFileDialogs final : public app::FileDialogs {
public:
    std::unique_ptr<app::PendingDialog> Open(const app::FileDialogRequest& request) override;

    // The command line for a request: the program ("zenity" or "kdialog") and its arguments.
    static std::vector<std::string> Arguments(const std::string& program, const app::FileDialogRequest& request);
    // The dialog program to use, nullopt when neither is installed.
    static std::optional<std::string> ChooseProgram();
};

}  // namespace platform
