#pragma once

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

    static inline bool isHeadless = false;
    static bool isPaused() { return paused_; }

private:
    friend class Engine;
    static inline std::string dataPath_;
    static inline bool quitRequested_ = false;
    static inline bool paused_ = false;
};

}  // namespace engine
