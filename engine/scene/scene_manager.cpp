/*
 * Keeps a list of scene builders and a queue of loads, and turns the load at the front into the
 * active scene. RunStep runs the builder and the steps it queues while new roots go to a scene
 * held aside. RunPending then tears down the old scenes, wakes the new roots and calls the
 * listeners. Plain loads do all this in one go, while background loads advance at frame ends. The
 * list, queue and listeners share the state in World().sceneState.
 */
#include "engine/scene/scene_manager.hpp"

#include "engine/core/engine_internals.hpp"

namespace engine {

// Steps wait in queued_ until the current step ends, when RunStep moves them behind those already
// waiting. Empty functions are dropped.
void SceneBuild::Then(std::function<void(SceneBuild&)> step) {
    if (step) queued_.push_back(std::move(step));
}

namespace {
SceneManagerState& State() { return World().sceneState; }

bool ValidIndex(int i) { return i >= 0 && i < static_cast<int>(State().entries.size()); }

int IndexOf(std::string_view name) {
    const auto& e = State().entries;
    for (std::size_t i = 0; i < e.size(); ++i)
        if (e[i].name == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

int SceneManager::Register(std::string name, SceneBuilder builder) {
    auto& e = State().entries;
    int i = IndexOf(name);
    if (i >= 0) {
        // Keeping the slot keeps the index that queued loads refer to. A load that has already
        // begun holds its own copy of the old builder.
        e[static_cast<std::size_t>(i)].builder = std::move(builder);
        return i;
    }
    e.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(e.size()) - 1;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(State().entries.size()); }
int SceneManager::GetBuildIndex(std::string_view name) { return IndexOf(name); }

namespace {
SceneManagerState::Load MakeLoad(int index, std::shared_ptr<AsyncOperation> op) {
    SceneManagerState::Load l;
    l.index = index;
    l.op = std::move(op);
    return l;
}
}  // namespace

void SceneManager::LoadScene(int buildIndex) {
    if (!ValidIndex(buildIndex)) {
        Log::Error("LoadScene: no scene with index {} ({} registered)", buildIndex, sceneCountInBuildSettings());
        return;
    }
    auto& st = State();
    // A newer plain load supersedes an older one that has not run yet.
    std::erase_if(st.loads, [](const auto& l) { return !l.op; });
    // A plain load goes ahead of waiting background loads, even one partly built, which carries on
    // afterwards.
    st.loads.push_front(MakeLoad(buildIndex, nullptr));
    Engine* e = Engine::current();
    // Inside a frame or callback the load just stays queued for ProcessPending.
    if (World().quiescent(*e)) RunPending(false);
}

void SceneManager::LoadScene(std::string_view name) {
    int i = IndexOf(name);
    if (i < 0) {
        Log::Error("LoadScene: no scene named \"{}\"", name);
        return;
    }
    LoadScene(i);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!ValidIndex(buildIndex)) {
        Log::Error("LoadSceneAsync: no scene with index {} ({} registered)", buildIndex, sceneCountInBuildSettings());
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    State().loads.push_back(MakeLoad(buildIndex, op));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int i = IndexOf(name);
    if (i < 0) {
        Log::Error("LoadSceneAsync: no scene named \"{}\"", name);
        return nullptr;
    }
    return LoadSceneAsync(i);
}

SceneInfo SceneManager::GetActiveScene() {
    const Scene* s = World().active;
    return {s->name(), s->buildIndex(), s->isLoaded()};
}

Scene* SceneManager::activeScene() { return World().active; }

// Without an engine there is no state to read, so the answer is empty.
std::string SceneManager::buildFailure() { return Engine::current() ? State().buildFailure : std::string(); }
Scene* SceneManager::persistentScene() { return World().persistent; }

int SceneManager::AddSceneLoaded(std::function<void(const SceneInfo&)> fn) {
    auto& st = State();
    st.loaded.push_back({st.nextCallback, std::move(fn)});
    return st.nextCallback++;
}

void SceneManager::RemoveSceneLoaded(int id) {
    // The entry is only emptied, because erasing it could shift the list while RunPending is
    // walking it; the next switch removes it.
    for (auto& c : State().loaded)
        if (c.id == id) c.fn = nullptr;
}

namespace {
void Begin(SceneManagerState::Load& l) {
    auto& entry = State().entries[static_cast<std::size_t>(l.index)];
    l.scene = std::make_unique<Scene>();
    l.steps.push_back(entry.builder);
    l.started = true;
}
}  // namespace

// Runs one build step with new roots going into the scene being built.
void SceneManager::RunStep(SceneManagerState::Load& l) {
    // The step leaves the queue before it runs, so a step that throws is not tried again.
    auto step = std::move(l.steps.front());
    l.steps.pop_front();
    auto& w = World();
    Scene* prev = w.building;
    w.building = l.scene.get();
    SceneBuild build(l.scene.get());
    const std::string& name = State().entries[static_cast<std::size_t>(l.index)].name;
    if (step) {
        SafeCall(nullptr, ("building scene " + name).c_str(), [&] {
            auto note = [&](const std::string& why) {
                // Only the first failure is kept, since later ones may merely follow from it. The
                // exception is then rethrown for SafeCall to handle.
                if (State().buildFailure.empty()) State().buildFailure = "building scene " + name + " failed: " + why;
            };
            try {
                step(build);
            } catch (const std::exception& ex) {
                note(ex.what());
                throw;
            } catch (...) {
                note("an unknown error");
                throw;
            }
        });
    }
    w.building = prev;
    for (auto& q : build.queued_) l.steps.push_back(std::move(q));
    ++l.stepsDone;
    if (l.op) {
        float total = static_cast<float>(l.stepsDone + static_cast<int>(l.steps.size()));
        // With one step done and two waiting this is 0.9 * 1 / 3 = 0.3; the last step brings it to
        // 0.9, and the switch completes it.
        l.op->SetProgress(0.9f * static_cast<float>(l.stepsDone) / total);
    }
}

// Makes a scene that counts as loaded from the start, unlike those from Begin, which become loaded
// only at the switch.
std::unique_ptr<Scene> SceneManager::NewScene(std::string name, int index, bool persistent) {
    auto s = std::make_unique<Scene>();
    s->name_ = std::move(name);
    s->buildIndex_ = index;
    s->loaded_ = true;
    s->persistent_ = persistent;
    return s;
}

void SceneManager::ProcessPending() { RunPending(true); }

void SceneManager::RunPending(bool frameEnd) {
    auto& st = State();
    // A LoadScene made from a callback during a switch lands here and only stays queued; the
    // running loop or a later call picks it up.
    if (st.processing) return;
    st.processing = true;
    auto& w = World();
    bool asyncStepTaken = false;
    while (!st.loads.empty()) {
        auto& l = st.loads.front();
        if (!l.started) Begin(l);
        if (l.op) {
            if (!frameEnd) break;  // background loads advance only at the end of frames
            if (!l.built) {
                if (asyncStepTaken) break;  // one step of background work per frame
                RunStep(l);
                asyncStepTaken = true;
                // Even after the last step the loop stops, so the switch waits for a later frame
                // end.
                if (l.steps.empty()) l.built = true;
                break;
            }
            // A load held back here also holds back the background loads queued behind it.
            if (!l.op->allowSceneActivation) break;
        } else {
            while (!l.steps.empty()) RunStep(l);
        }

        // Switch in: everything but the persistent scene goes, then the new roots wake.
        SceneManagerState::Load load = std::move(l);
        // The load is taken off the queue before any scene code runs, so a LoadScene called during
        // teardown cannot drop it.
        st.loads.pop_front();
        // Until now the scene had an empty name and index -1, which is what build steps see.
        load.scene->name_ = st.entries[static_cast<std::size_t>(load.index)].name;
        load.scene->buildIndex_ = load.index;
        for (auto& s : w.scenes)
            if (!s->persistent_) NodeAccess::TearDown(s.get());
        std::erase_if(w.scenes, [](const auto& s) { return !s->persistent_; });
        Scene* scene = load.scene.get();
        w.scenes.push_back(std::move(load.scene));
        // Set before the roots wake, so behaviours asking for the active scene get the new one.
        w.active = scene;
        scene->loaded_ = true;
        // GetRootNodes returns a copy, so roots added while others wake do not disturb the loop.
        for (Node* r : scene->GetRootNodes())
            if (!r->isPendingDestroy()) NodeAccess::Refresh(r);
        SceneInfo info{scene->name(), scene->buildIndex(), true};
        if (load.op) load.op->Complete();
        // Walks by index and copies each function, so a listener may add others or remove itself
        // while running. One added during the walk is called in the same walk.
        for (std::size_t i = 0; i < st.loaded.size(); ++i) {
            auto fn = st.loaded[i].fn;
            if (fn) SafeCall(nullptr, "sceneLoaded", [&] { fn(info); });
        }
        std::erase_if(st.loaded, [](const auto& c) { return !c.fn; });
        if (load.op) break;  // at most one background switch per frame
    }
    st.processing = false;
}

}  // namespace engine
