#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class DesktopDeviceLibrary;

// What the desktop brings to a run of the SDL backend: the device library (language,
// vibration, toasts in the app's overlay, links) from the start, as the first scene asks for
// the device language; and while the frame loop runs, the platform services (clipboard, file
// manager) and the web client, with the window's rumble and clipboard when there is a window.
// Headless runs only log what nobody would see.
class DesktopSide {
public:
    explicit DesktopSide(bool headless);
    ~DesktopSide();
    DesktopSide(const DesktopSide&) = delete;
    DesktopSide& operator=(const DesktopSide&) = delete;

    // The loop starts and ends; `rumble` and `clipboard` are null without a window.
    void LoopStarts(std::function<void()> rumble, std::function<bool(const std::string&)> clipboard);
    void LoopEnds();

    DesktopDeviceLibrary& library() { return *library_; }

private:
    bool headless_;
    std::shared_ptr<DesktopDeviceLibrary> library_;
};

}  // namespace platform
