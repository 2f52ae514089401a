/*
 * Lets a script stand in for the person at a file dialog: each dialog owns its answer, the queue
 * only watches it through a weak pointer, and so a dialog destroyed unanswered drops out when
 * Answer reaches it.
 */
#include "platform/desktop/script_file_dialogs.hpp"

namespace platform {

namespace {
// Answered is private to ScriptFileDialogs, so Open passes it in as a template argument.
template <class Answered>
class ScriptedDialog final : public app::PendingDialog {
public:
    explicit ScriptedDialog(std::shared_ptr<Answered> answer) : answer_(std::move(answer)) {}
    bool Poll() override {
        if (!answer_->done) return false;
        paths = answer_->paths;
        return true;
    }

private:
    std::shared_ptr<Answered> answer_;
};
}  // namespace

std::unique_ptr<app::PendingDialog> ScriptFileDialogs::Open(const app::FileDialogRequest&) {
    auto answer = std::make_shared<Answered>();
    open_.push_back(answer);
    return std::make_unique<ScriptedDialog<Answered>>(std::move(answer));
}

bool ScriptFileDialogs::Answer(const std::optional<std::string>& path) {
    while (!open_.empty()) {
        std::shared_ptr<Answered> answer = open_.front().lock();
        open_.pop_front();
        if (!answer || answer->done) continue;  // a dialog nobody waits for any more
        answer->done = true;
        // A cancel is a finished answer with no paths.
        if (path) answer->paths.push_back(*path);
        return true;
    }
    return false;
}

}  // namespace platform
