#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/async_operation.hpp"

namespace engine {

class Scene;
struct SceneLoad;

// Handed to a scene's builder. Roots the builder creates (Node::Create, layout loads, Attach with
// no parent) go into the scene being built; their Awake/OnEnable run when the scene is switched
// in, after the builder and every queued step are done, so references wired by the builder are in
// place before any behaviour wakes.
class SceneBuild {
public:
    Scene& scene() { return *scene_; }
    // More work for the same scene: in a background load each step runs on a later frame and the
    // operation's progress rises with the steps done; a plain LoadScene runs them all at once.
    void Then(std::function<void(SceneBuild&)> step);

private:
    friend class SceneManager;
    explicit SceneBuild(Scene* s) : scene_(s) {}
    Scene* scene_;
    std::vector<std::function<void(SceneBuild&)>> queued_;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    bool isLoaded = false;
    bool IsValid() const { return buildIndex >= 0; }
};

// The app's scene list and scene switching. Loads are single mode: every root of the current
// scenes goes (OnDisable, OnDestroy) except those marked DontDestroyOnLoad, then the new scene
// is built and switched in.
//
// LoadScene runs at once when called outside the frame loop and outside any callback (start-up
// code, tests); called from inside a frame it runs at the end of that frame.
// LoadSceneAsync builds the scene over the following frames, one step per frame at the end of
// the frame, with progress rising to 0.9; the next frame's end switches it in (progress 1, done)
// unless allowSceneActivation is false, in which case it waits at 0.9. Loads queue in order.
class SceneManager {
public:
    // Registers a scene; indices follow registration order from 0. Re-registering a name replaces
    // its builder and keeps its index.
    static int Register(std::string name, SceneBuilder builder);
    static int sceneCountInBuildSettings();
    static int GetBuildIndex(std::string_view name);  // -1 when unknown

    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // Null (and an error in the log) for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    static SceneInfo GetActiveScene();
    static Scene* activeScene();
    static Scene* persistentScene();  // holds the DontDestroyOnLoad roots

    // Called after every scene switch, once the new scene's roots have woken.
    static int AddSceneLoaded(std::function<void(const SceneInfo&)> fn);
    static void RemoveSceneLoaded(int id);

    // Why a scene could not be built ("building scene X failed: ..."), empty while none failed.
    // A build step that throws is logged and the load goes on without it, which leaves no
    // screen; the program looks here and ends with the message instead of showing nothing.
    static std::string buildFailure();

    // Engine side: runs queued loads; called at the end of every frame.
    static void ProcessPending();
    static std::unique_ptr<Scene> NewScene(std::string name, int index, bool persistent);

private:
    static void RunStep(SceneLoad& load);
    static void RunPending(bool frameEnd);
};

}  // namespace engine
