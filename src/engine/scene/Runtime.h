#pragma once
// The runtime owns the active scene, the persistent objects, the sequences and the frame
// loop. One runtime is current at a time (Runtime::Current()); a new one resets Time, Input
// and the audio mixer.
//
// Scenes:   SetBuildScenes({"Scenes/Startup", "Scenes/Game"}) or LoadBuildScenes() (reads
//           assets/Scenes/BuildIndex.json), LoadScene(index) (at the start of the next frame),
//           LoadSceneNow(index), LoadSceneNow(json, name[, index]); OnSceneLoaded(scene).
//           A load destroys the active scene's objects; DontDestroyOnLoad(obj) keeps obj's root.
// Objects:  CreateObject(name[, parent]), Instantiate(original|template|"Templates/X"[, parent])
//           (deep copy, woken at once), Destroy(obj|component) (at the end of the frame),
//           DestroyImmediate(obj|component), Find(nameOrPath, includeInactive),
//           FindObjectsOfType<T>(includeInactive), FindObjectOfType<T>(includeInactive); the
//           finds search the active scene, then the persistent objects.
// Frame:    Step(realDelta) runs one frame:
//             time (frame count, deltas, level time), input, a pending scene load,
//             Start for new components, fixed steps (0.02 s, at most MaxFixedSteps per frame),
//             Start again, Update, sequences, LateUpdate, followers (the audio mixer), the
//             platform services' poll (HTTP answers),
//             end of frame: end-of-frame sequence waits, AtEndOfFrame work, queued destroys.
// Sequences: StartSequence(seq) ownerless; components start host-owned ones.
// Quit:     RequestQuit() asks the driver to stop; Quit() runs OnApplicationQuit on every
//           component, then destroys every object (OnDisable, OnDestroy). Runs once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/SequenceRunner.h"
#include "engine/services/PlatformServices.h"

namespace Engine {

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();
    // A subsystem built on the scene (the audio mixer) that follows the runtime: reset by each
    // new runtime, stepped once a frame after LateUpdate with the real frame time.
    struct Follower {
        void (*reset)();
        void (*frame)(double realDelta);
    };
    static int AddFollower(Follower follower);

    // Scenes
    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }
    const std::vector<std::string>& BuildScenes() const { return _buildScenes; }
    void SetBuildScenes(std::vector<std::string> resourcePaths) { _buildScenes = std::move(resourcePaths); }
    bool LoadBuildScenes(std::string_view tablePath = "Scenes/BuildIndex");
    bool LoadScene(int buildIndex);
    bool LoadSceneNow(int buildIndex);
    bool LoadSceneNow(const Json& sceneFile, std::string name, int buildIndex = -1);
    Event<Scene&> OnSceneLoaded;

    // Objects
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& source, GameObject* parent = nullptr);
    GameObject* Instantiate(std::string_view templatePath, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        auto out = _active->FindObjectsOfType<T>(includeInactive);
        auto more = _persistent->FindObjectsOfType<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        if (auto* t = _active->FindObjectOfType<T>(includeInactive)) return t;
        return _persistent->FindObjectOfType<T>(includeInactive);
    }

    // Frame loop
    void Step(double realDelta);
    bool InFrame() const { return _inFrame; }
    void AtEndOfFrame(std::function<void()> work) { _endOfFrame.push_back(std::move(work)); }
    int MaxFixedSteps() const { return _maxFixedSteps; }
    void SetMaxFixedSteps(int steps) { _maxFixedSteps = steps < 1 ? 1 : steps; }
    size_t ComponentCount() const { return _components.size() - _freeSlots; }

    // Sequences
    SequenceRunner& Sequences() { return _sequences; }
    SequenceId StartSequence(Sequence sequence) { return _sequences.Start(std::move(sequence)); }
    bool StopSequence(SequenceId id) { return _sequences.Stop(id); }

    // Application
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    void Quit();
    bool HasQuit() const { return _hasQuit; }
    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPause(bool paused);
    // The browser, frame timings and scalable buffers of this run.
    PlatformServices& Platform() { return _platform; }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneFile;

    // Called by GameObject when a component joins or the active state changes.
    void Register(Component& c);
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void RunStarts();
    // Calls one frame hook on every started, enabled component that has it, in creation order.
    void RunHook(int hook, const char* name, void (Component::*fn)());
    // Drops the slots of destroyed components and of those whose hook turned out empty.
    void PruneHook(int hook);
    void DestroyTree(GameObject& root);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void Attach(std::unique_ptr<GameObject> object, GameObject* parent, Scene& scene);
    void Activate(GameObject& root);
    void ApplyPendingLoad();
    bool LoadSceneInternal(const Json& sceneFile, std::string name, int buildIndex, bool atFrameStart);
    void Compact();

    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::string> _buildScenes;
    std::optional<int> _pendingLoad;
    std::vector<Component*> _components;  // creation order; null where destroyed
    // Per frame hook (fixed, frame, late): the slots of the components that may have it, in
    // creation order. A component leaves a list once its hook is found to be the empty one.
    std::vector<size_t> _hookSlots[3];
    size_t _freeSlots = 0;
    size_t _unstarted = 0;
    // Enabled and not started yet; none of them sits below slot _firstStartable.
    size_t _startable = 0;
    size_t _firstStartable = 0;
    std::vector<WeakRef<GameObject>> _destroyObjects;
    std::vector<WeakRef<Component>> _destroyComponents;
    std::vector<std::function<void()>> _endOfFrame;
    SequenceRunner _sequences;
    double _fixedAccumulator = 0.0;
    int _maxFixedSteps = 5;
    bool _inFrame = false;
    bool _quitRequested = false;
    bool _hasQuit = false;
    Runtime* _previous = nullptr;
    PlatformServices _platform;
};

}  // namespace Engine
