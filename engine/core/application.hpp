#pragma once

#include <functional>
#include <string>

namespace engine {

// Process-wide facts the platform sets up before the first frame.
class Application {
public:
    // The app's writable data folder; the io layer resolves it and the platform stores it here.
    static const std::string& persistentDataPath() { return dataPath_; }
    static void SetPersistentDataPath(std::string path) { dataPath_ = std::move(path); }

    // Asks the platform to end the run after the current frame.
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ClearQuitRequest() { quitRequested_ = false; }

    // Asked once by a window's run as it is about to close, while every scene is still up: the
    // app saves what it must and answers how many seconds the window keeps showing (a notice
    // the user must read) before it closes; 0 closes at once.
    using QuitHook = std::function<double()>;
    static void SetQuitHook(QuitHook hook) { quitHook_ = std::move(hook); }
    static double RunQuitHook() { return quitHook_ ? quitHook_() : 0.0; }

    // What the window's title bar shows; the app changes it as the user moves between screens and
    // the platform applies it before the next frame is drawn.
    static void SetTitle(std::string title) {
        if (title == title_) return;
        title_ = std::move(title);
        ++titleSerial_;
    }
    static const std::string& title() { return title_; }
    // Counts title changes, so a platform can tell a new title from one it already shows.
    static unsigned long long titleSerial() { return titleSerial_; }

    static inline bool isHeadless = false;
    static bool isPaused() { return paused_; }

private:
    friend class Engine;
    static inline std::string dataPath_;
    static inline bool quitRequested_ = false;
    static inline QuitHook quitHook_;
    static inline bool paused_ = false;
    static inline std::string title_;
    static inline unsigned long long titleSerial_ = 0;
};

}  // namespace engine
