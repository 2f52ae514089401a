#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "app/photo/file_dialogs.hpp"

namespace platform {

// File dialogs that a run script answers (`pick PATH`, `pick cancel`) instead of a person: each
// dialog stays open until answered, oldest first.
class ScriptFileDialogs final : public app::FileDialogs {
public:
    std::unique_ptr<app::PendingDialog> Open(const app::FileDialogRequest& request) override;
    // Answers the oldest dialog still open with a path or a cancel (nullopt). False when none is open.
    bool Answer(const std::optional<std::string>& path);

private:
    struct Answered {
        bool done = false;
        std::vector<std::string> paths;
    };
    std::deque<std::weak_ptr<Answered>> open_;
};

}  // namespace platform
