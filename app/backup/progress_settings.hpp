#pragma once

#include <memory>
#include <string>

#include "app/photo/file_dialogs.hpp"
#include "engine/core/behaviour.hpp"

namespace engine {
class Button;
class InputField;
class Node;
class Text;
}  // namespace engine


namespace app::backup {

// The settings dialog's progress rows: back up into an archive, restore from one (both through
// the desktop's file dialogs), and the sync form with its quiet status line.
class ProgressSettings : public engine::BehaviourT<ProgressSettings> {
public:
    ProgressSettings() = default;
    ProgressSettings(const ProgressSettings& other) : engine::BehaviourT<ProgressSettings>(other) {}

    void BackupClicked();
    void RestoreClicked();
    void OpenSyncForm(bool open);
    void SaveSyncClicked();
    void SyncOffClicked();

    // The sync row's status as the user reads it now.
    static std::string StatusText();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    enum class Asking { Nothing, BackupFile, RestoreFile };
    void Answered(const std::string& path);

    engine::Button* backupButton_ = nullptr;
    engine::Button* restoreButton_ = nullptr;
    engine::Button* syncButton_ = nullptr;
    engine::Text* syncStatus_ = nullptr;
    engine::Node* card_ = nullptr;
    engine::Node* form_ = nullptr;
    engine::InputField* address_ = nullptr;
    engine::InputField* user_ = nullptr;
    engine::InputField* password_ = nullptr;
    engine::Text* formStatus_ = nullptr;
    engine::Button* saveButton_ = nullptr;
    engine::Button* offButton_ = nullptr;
    engine::Button* formClose_ = nullptr;
    std::unique_ptr<PendingDialog> dialog_;
    Asking asking_ = Asking::Nothing;
    bool waitingForChange_ = false;
};

}  // namespace app::backup
