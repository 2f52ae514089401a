#include "platform/desktop/desktop_side.hpp"

#include "app/services/miscellaneous_helper.hpp"
#include "app/services/platform_services.hpp"
#include "app/services/web_request.hpp"
#include "app/shell/toast_controller.hpp"
#include "engine/core/log.hpp"
#include "platform/desktop/curl_web_client.hpp"
#include "platform/desktop/desktop_device_library.hpp"
#include "platform/desktop/desktop_platform_services.hpp"

namespace platform {

DesktopSide::DesktopSide(bool headless) : headless_(headless), library_(std::make_shared<DesktopDeviceLibrary>()) {
    // The device's toasts show in the app's own overlay once it is there.
    library_->toast = [](const std::string& text) {
        if (app::ToastController* t = app::ToastController::toastController)
            t->Show(text);
        else
            engine::Log::Info("toast: {}", text);
    };
    // Nobody is at a headless run to see a browser open.
    library_->logLinksOnly = headless_;
    app::MiscellaneousHelper::Install(library_);
}

DesktopSide::~DesktopSide() { app::MiscellaneousHelper::Install(nullptr); }

void DesktopSide::LoopStarts(std::function<void()> rumble, std::function<bool(const std::string&)> clipboard) {
    library_->rumble = std::move(rumble);
    library_->clipboard = std::move(clipboard);
    auto services = std::make_shared<DesktopPlatformServices>();
    // Nobody is at a headless run to see a clipboard or a file manager either.
    services->logHelpersOnly = headless_;
    app::PlatformServices::Install(std::move(services));
    app::WebRequests::Install(std::make_shared<CurlWebClient>());
}

void DesktopSide::LoopEnds() {
    app::WebRequests::Install(nullptr);
    app::PlatformServices::Install(nullptr);
    library_->rumble = nullptr;
    library_->clipboard = nullptr;
}

}  // namespace platform
