/*
 * Drives the frame loop and owns the objects' lifetimes. Register gives each component a slot, an
 * index into _components, and the per-hook lists hold slots, so Step can walk by index while hooks
 * add or destroy components. A destroyed component leaves a null in its slot; Compact closes the
 * gaps at the end of the frame, after the queued destroys, when those walks are over. Waking,
 * enabling, starting and disabling are guarded by flags on the component, which are set before the
 * hook runs so that a nested call finds the work already done.
 */
#include "engine/scene/Runtime.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneFile.h"
#include "engine/time/Time.h"

#include <nlohmann/json.hpp>

namespace Engine {
namespace {
Runtime* g_current = nullptr;

// The frame hooks each component type was found to leave empty (a property of the type, as
// its overrides are), so later instances of it never join those hook lists.
std::unordered_map<std::type_index, std::uint8_t>& NoHooksByType() {
    static std::unordered_map<std::type_index, std::uint8_t> types;
    return types;
}

// Runs one hook and logs a std::exception, so a failing component does not keep the others from
// their turn. Exceptions of other types pass through to the caller.
void Guarded(const char* hook, Component& c, void (Component::*fn)()) {
    try {
        (c.*fn)();
    } catch (const std::exception& e) {
        Log::Error("{} of {} on {} failed: {}", hook, TypeRegistry::Instance().NameOf(c), c.Name(), e.what());
    }
}
}  // namespace

// A function-local static is built on first use, so followers can register during static
// initialization in any order. The list is shared by all runtimes.
static std::vector<Runtime::Follower>& Followers() {
    static std::vector<Runtime::Follower> followers;
    return followers;
}

// Returns the number of followers so far, which lets a static variable's initializer make the
// call. A follower added after a runtime was built misses that runtime's reset.
int Runtime::AddFollower(Follower follower) {
    Followers().push_back(follower);
    return static_cast<int>(Followers().size());
}

Runtime::Runtime()
    : _active(std::make_unique<Scene>(*this, "Untitled", -1)),
      _persistent(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)),
      _previous(g_current) {
    // The runtime before this one was saved in _previous, and the destructor puts it back if this
    // one is still current.
    g_current = this;
    Time::Reset();
    Input::Reset();
    for (const auto& f : Followers()) f.reset();
}

Runtime::~Runtime() {
    _sequences.Clear();
    auto destroyAll = [this](Scene& s) {
        while (!s._roots.empty()) DestroyImmediate(s._roots.front().get());
    };
    destroyAll(*_active);
    destroyAll(*_persistent);
    // Cleared again, since OnDisable and OnDestroy hooks may have started sequences in the
    // meantime.
    _sequences.Clear();
    if (g_current == this) g_current = _previous;
}

Runtime* Runtime::Current() { return g_current; }

// ---- scenes

bool Runtime::LoadBuildScenes(std::string_view tablePath) {
    auto j = Assets::LoadJson(tablePath);
    if (!j || !j->contains("scenes") || !(*j)["scenes"].is_array()) {
        Log::Error("Scene build table {} is missing or has no \"scenes\" list", tablePath);
        return false;
    }
    _buildScenes.clear();
    for (auto& s : (*j)["scenes"]) _buildScenes.push_back(s.get<std::string>());
    return true;
}

bool Runtime::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildScenes.size())) {
        Log::Error("No scene with build index {}", buildIndex);
        return false;
    }
    // Only the index is noted, so true means it is in range, not that the file can be read. A
    // second call before the next frame replaces the first.
    _pendingLoad = buildIndex;
    return true;
}

bool Runtime::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildScenes.size())) {
        Log::Error("No scene with build index {}", buildIndex);
        return false;
    }
    const std::string& path = _buildScenes[static_cast<size_t>(buildIndex)];
    auto j = Assets::LoadJson(path);
    if (!j) {
        Log::Error("Scene {} could not be read", path);
        return false;
    }
    // Without a "name" the last part of the path serves: "Scenes/Game" gives "Game". With no
    // slash, rfind returns npos, and npos + 1 wraps to 0, which keeps the whole path.
    std::string name = j->value("name", path.substr(path.rfind('/') + 1));
    return LoadSceneInternal(*j, name, buildIndex, false);
}

bool Runtime::LoadSceneNow(const Json& sceneFile, std::string name, int buildIndex) {
    return LoadSceneInternal(sceneFile, std::move(name), buildIndex, false);
}

bool Runtime::LoadSceneInternal(const Json& sceneFile, std::string name, int buildIndex, bool atFrameStart) {
    // The old scene goes first, as a whole.
    while (!_active->_roots.empty()) DestroyImmediate(_active->_roots.front().get());
    _active = std::make_unique<Scene>(*this, name, buildIndex);
    Time::MarkLevelLoad(atFrameStart || _inFrame);
    Log::Message("Loading scene {} (build index {})", name, buildIndex);
    auto roots = SceneFile::Build(sceneFile, *_active);
    // Weak references, because hooks run while waking one root may destroy another one still
    // waiting in this list.
    std::vector<WeakRef<GameObject>> built(roots.begin(), roots.end());
    for (auto& w : built)
        if (GameObject* r = w.Get()) r->MarkLoadedActive(true);
    // A second pass, so that hooks run by waking one root meet all the surviving roots already
    // marked.
    for (auto& w : built)
        if (GameObject* r = w.Get()) r->WakeLoaded();
    Log::Message("Scene {} loaded", name);
    OnSceneLoaded(*_active);
    return true;
}

void Runtime::ApplyPendingLoad() {
    if (!_pendingLoad) return;
    int index = *_pendingLoad;
    // Reset before loading, so a LoadScene call from a hook during this load stays queued for the
    // next frame instead of being wiped.
    _pendingLoad.reset();
    const std::string& path = _buildScenes[static_cast<size_t>(index)];
    auto j = Assets::LoadJson(path);
    // Nothing has been destroyed yet at this point, so after a failed read the old scene simply
    // keeps running.
    if (!j) {
        Log::Error("Scene {} could not be read", path);
        return;
    }
    std::string name = j->value("name", path.substr(path.rfind('/') + 1));
    LoadSceneInternal(*j, name, index, true);
}

// ---- objects

void Runtime::Attach(std::unique_ptr<GameObject> object, GameObject* parent, Scene& scene) {
    // The raw pointer is taken before the unique_ptr is moved into its owner's list. With a
    // parent, the parent's scene wins and the scene argument goes unused.
    GameObject* o = object.get();
    o->_parent = parent;
    if (parent) {
        parent->_children.push_back(std::move(object));
    } else {
        scene._roots.push_back(std::move(object));
    }
    o->SetSceneRecursive(parent ? parent->_scene : &scene);
}

// Hands ownership to the caller, who must attach the object again or let it be freed. The object's
// _scene still names the old scene; Attach is what changes it. Null means the object was not in
// the list it should belong to.
std::unique_ptr<GameObject> Runtime::Detach(GameObject& object) {
    auto& list = object._parent ? object._parent->_children : object._scene->_roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it == list.end()) return nullptr;
    auto self = std::move(*it);
    list.erase(it);
    object._parent = nullptr;
    return self;
}

// A root has no parent to take its state from, so it counts as sitting under an active one.
void Runtime::Activate(GameObject& root) { root.RefreshActive(root._parent ? root._parent->_activeInHierarchy : true); }

GameObject* Runtime::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* o = obj.get();
    Attach(std::move(obj), parent, parent && parent->_scene ? *parent->_scene : *_active);
    Activate(*o);
    return o;
}

GameObject* Runtime::Instantiate(const GameObject& original, GameObject* parent) {
    // The copy goes to the parent's scene or, without one, to the active scene, even if the
    // original is persistent.
    Scene& scene = parent && parent->_scene ? *parent->_scene : *_active;
    GameObject* copy = SceneFile::Copy(original, scene, parent);
    if (copy) Activate(*copy);
    return copy;
}

GameObject* Runtime::Instantiate(const Template& source, GameObject* parent) {
    Scene& scene = parent && parent->_scene ? *parent->_scene : *_active;
    GameObject* o = SceneFile::BuildTree(source.Data(), scene, parent);
    if (o) Activate(*o);
    return o;
}

GameObject* Runtime::Instantiate(std::string_view templatePath, GameObject* parent) {
    auto t = Template::Load(templatePath);
    if (!t) {
        Log::Error("No template {}", templatePath);
        return nullptr;
    }
    return Instantiate(*t, parent);
}

void Runtime::Destroy(GameObject* object) {
    if (!object || object->_destroyRequested) return;
    // The flag keeps an object from being queued twice. The queue holds weak references, so an
    // object destroyed before the end of the frame is skipped there.
    object->_destroyRequested = true;
    _destroyObjects.emplace_back(object);
}

void Runtime::Destroy(Component* component) {
    if (!component || component->_destroyed) return;
    // A component can be queued twice, which does no harm: by the second entry it is gone or
    // marked _destroyed, and DestroyImmediate returns at once.
    _destroyComponents.emplace_back(component);
}

void Runtime::DestroyTree(GameObject& root) {
    // Switch-off hooks for the whole tree first, then destroy hooks, parents before children.
    std::vector<GameObject*> order;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        order.push_back(&o);
        for (auto& c : o._children) collect(*c);
    };
    collect(root);
    // Weak references, because a hook may destroy a component of this tree while the passes below
    // are still running.
    std::vector<WeakRef<Component>> comps;
    for (auto* o : order) {
        o->_destroyRequested = true;
        // From here on, a DestroyImmediate call from a hook on an object of this tree returns
        // without doing anything.
        o->_dying = true;
        for (auto& c : o->_components) comps.emplace_back(c.get());
    }
    for (auto& w : comps)
        if (Component* c = w.Get(); c && !c->_destroyed) Disable(*c);
    for (auto& w : comps) {
        Component* c = w.Get();
        if (!c || c->_destroyed) continue;
        // Set before OnDestroy, so a hook that destroys this component again finds it done. A
        // component that never woke gets no OnDestroy.
        c->_destroyed = true;
        _sequences.StopAll(c);
        if (c->_awoken) Guarded("OnDestroy", *c, &Component::OnDestroy);
        // Catches the sequences that OnDestroy itself started on this component.
        _sequences.StopAll(c);
    }
    for (auto* o : order) {
        for (auto& c : o->_components) {
            // The slot is released only if it still holds this component. It becomes null rather
            // than being erased, because erasing would shift the slots stored in later components
            // and in the hook lists.
            if (c->_slot < _components.size() && _components[c->_slot] == c.get()) {
                if (!c->_started) _unstarted--;
                _components[c->_slot] = nullptr;
                _freeSlots++;
            }
        }
        // Also marks components that a hook added after the list above was made, so they can no
        // longer be woken or enabled.
        for (auto& c : o->_components) c->_destroyed = true;
    }
}

void Runtime::DestroyImmediate(GameObject* object) {
    if (!object) return;
    WeakRef<GameObject> w(object);
    if (object->_dying) return;
    DestroyTree(*object);
    if (!w) return;
    // A destroy hook may have destroyed the object already.
    auto owned = object->_scene ? Detach(*object) : nullptr;
    owned.reset();
}

void Runtime::DestroyImmediate(Component* component) {
    if (!component || component->_destroyed) return;
    // Read now, because the owner's list is still needed after the hooks, and erasing from it
    // frees the component.
    GameObject* o = component->_gameObject;
    Disable(*component);
    component->_destroyed = true;
    _sequences.StopAll(component);
    if (component->_awoken) Guarded("OnDestroy", *component, &Component::OnDestroy);
    _sequences.StopAll(component);
    if (component->_slot < _components.size() && _components[component->_slot] == component) {
        if (!component->_started) _unstarted--;
        _components[component->_slot] = nullptr;
        _freeSlots++;
    }
    if (!o) return;
    auto& list = o->_components;
    // Searched only after the hooks, which may have changed the list. If the component is no
    // longer there, nothing is erased.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == component; });
    if (it != list.end()) list.erase(it);
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Scenes hold roots only, so the whole tree around the object moves. No hook is called by this
    // function itself.
    GameObject* root = object;
    while (root->_parent) root = root->_parent;
    if (root->_scene == _persistent.get()) return;
    auto owned = Detach(*root);
    if (!owned) return;
    Attach(std::move(owned), nullptr, *_persistent);
}

GameObject* Runtime::Find(std::string_view nameOrPath, bool includeInactive) const {
    if (auto* o = _active->Find(nameOrPath, includeInactive)) return o;
    return _persistent->Find(nameOrPath, includeInactive);
}

// ---- lifecycle

void Runtime::Register(Component& c) {
    c._slot = _components.size();
    _components.push_back(&c);
    auto known = NoHooksByType().find(typeid(c));
    if (known != NoHooksByType().end()) c._noHooks |= known->second;
    // Hooks 0, 1 and 2 are FixedUpdate, Update and LateUpdate, as Step numbers them. With _noHooks
    // at binary 010, the component joins lists 0 and 2 and skips Update.
    for (int hook = 0; hook < 3; ++hook)
        if (!(c._noHooks & (1u << hook))) _hookSlots[hook].push_back(c._slot);
    _unstarted++;
}

void Runtime::Wake(Component& c) {
    if (c._awoken || c._destroyed) return;
    c._awoken = true;
    Guarded("Awake", c, &Component::Awake);
}

void Runtime::Enable(Component& c) {
    if (c._onEnableCalled || c._destroyed || !c._awoken) return;
    c._onEnableCalled = true;
    // _startable counts the components that are enabled but not started. It goes up here and down
    // in Disable or RunStarts, and the hint must drop to this slot or RunStarts would begin its
    // walk above it.
    if (!c._started) {
        _startable++;
        if (c._slot < _firstStartable) _firstStartable = c._slot;
    }
    Guarded("OnEnable", c, &Component::OnEnable);
}

void Runtime::Disable(Component& c) {
    if (!c._onEnableCalled) return;
    c._onEnableCalled = false;
    // A component switched off before its Start is no longer due. Enabling it again counts it
    // anew, and Start still runs once.
    if (!c._started) _startable--;
    _sequences.HostInactive(&c);
    Guarded("OnDisable", c, &Component::OnDisable);
}

void Runtime::RunHook(int hook, const char* name, void (Component::*fn)()) {
    // Components added meanwhile are appended and not started, so an index walk is safe.
    const auto bit = std::uint8_t(1u << hook);
    const std::uint64_t reports = Component::s_noHookReports;
    auto& slots = _hookSlots[hook];
    // The flags are tested at each component's turn, so one that an earlier hook disabled or
    // destroyed is passed over in this same walk.
    for (size_t i = 0; i < slots.size(); ++i) {
        Component* c = _components[slots[i]];
        if (c && c->_started && c->_onEnableCalled && !(c->_noHooks & bit)) Guarded(name, *c, fn);
    }
    // Pruning waits until the walk is over, since erasing entries during it would shift the rest
    // and skip some. An unchanged report count means there is nothing new to drop.
    if (Component::s_noHookReports != reports) PruneHook(hook);
}

void Runtime::PruneHook(int hook) {
    const auto bit = std::uint8_t(1u << hook);
    auto& slots = _hookSlots[hook];
    auto& types = NoHooksByType();
    // All types are noted before anything is erased, so an instance early in the list also goes
    // when a later one of its type made the report. The order of those left is kept.
    for (size_t s : slots)
        if (Component* c = _components[s]; c && (c->_noHooks & bit)) types[typeid(*c)] |= bit;
    // Components of a type now known to lack the hook go too, also those not started yet.
    slots.erase(std::remove_if(slots.begin(), slots.end(),
                               [&](size_t s) {
                                   Component* c = _components[s];
                                   if (!c) return true;
                                   if (!(c->_noHooks & bit))
                                       if (auto it = types.find(typeid(*c)); it != types.end()) c->_noHooks |= it->second & bit;
                                   return (c->_noHooks & bit) != 0;
                               }),
                slots.end());
}

void Runtime::RunStarts() {
    // Only the enabled, unstarted ones are due, and none sits below the hint, so a frame
    // without new components costs nothing here. One pass in slot order: a component a Start
    // enables below the walk waits for the next pass (Enable lowers the hint for it).
    size_t i = _firstStartable;
    // The hint moves to the end before any Start runs, so an Enable call from a Start can lower it
    // again. Resetting it after the loop would lose such a component.
    _firstStartable = _components.size();
    for (; i < _components.size() && _startable > 0; ++i) {
        Component* c = _components[i];
        if (!c || c->_started || !c->_onEnableCalled) continue;
        // Flag and counters change before the call, so a Start that throws is not tried again, and
        // a Start that disables its own component does not lower _startable twice.
        c->_started = true;
        _unstarted--;
        _startable--;
        Guarded("Start", *c, &Component::Start);
    }
}

void Runtime::Compact() {
    // Runs once at least a quarter of the slots are empty: with 100 slots, 24 free ones give 96 <
    // 100 and return, while 25 go on.
    if (_freeSlots == 0 || _freeSlots * 4 < _components.size()) return;
    // New slots first, so the hook lists can follow their components there.
    size_t n = 0;
    for (Component* c : _components)
        if (c) c->_slot = n++;
    // _components is still in its old order here, so the old slots in the lists lead to the right
    // components. PruneHook must come first, as it drops the null entries that the next line would
    // otherwise dereference. For A, null, B, C, a list of 0, 2, 3 becomes 0, 1, 2.
    for (int hook = 0; hook < 3; ++hook) {
        PruneHook(hook);
        for (size_t& s : _hookSlots[hook]) s = _components[s]->_slot;
    }
    size_t w = 0;
    size_t firstStartable = std::string::npos;
    for (size_t r = 0; r < _components.size(); ++r) {
        Component* c = _components[r];
        if (!c) continue;
        if (firstStartable == std::string::npos && !c->_started && c->_onEnableCalled) firstStartable = w;
        c->_slot = w;
        _components[w++] = c;
    }
    _components.resize(w);
    // With nothing waiting to start, firstStartable is still npos, and the minimum puts the hint
    // at the end.
    _firstStartable = std::min(firstStartable, w);
    _freeSlots = 0;
}

void Runtime::Step(double realDelta) {
    if (_hasQuit) return;
    _inFrame = true;
    Time::BeginFrame(realDelta);
    Input::NewFrame();
    ApplyPendingLoad();
    // Starts what the load above and any code between frames brought in, before the first fixed
    // step.
    RunStarts();

    _fixedAccumulator += Time::DeltaTime();
    const double fixed = Time::FixedDeltaTime();
    int steps = 0;
    // With a fixed step of 0.02, a delta of 0.05 gives two steps and carries 0.01 over. The 1e-9
    // lets a sum that rounding left just under a full step still count as one.
    while (_fixedAccumulator + 1e-9 >= fixed && steps < _maxFixedSteps) {
        Time::SetInFixedStep(true);
        RunHook(0, "FixedUpdate", &Component::FixedUpdate);
        Time::SetInFixedStep(false);
        _fixedAccumulator -= fixed;
        steps++;
    }
    // A long frame drops the steps it could not run instead of piling them up.
    if (_fixedAccumulator >= fixed) _fixedAccumulator = std::fmod(_fixedAccumulator, fixed);

    // Components enabled during the fixed steps get their Start before this frame's Update; those
    // enabled in Update wait for the next frame.
    RunStarts();
    RunHook(1, "Update", &Component::Update);
    _sequences.Run(SequencePhase::Frame);
    RunHook(2, "LateUpdate", &Component::LateUpdate);
    // Sources sound where the frame left them; play positions move by the real frame time.
    for (const auto& f : Followers()) f.frame(Time::UnscaledDeltaTime());
    // Platform answers (HTTP) arrive here, to be seen by the next frame's Update.
    _platform.Poll();

    // End of frame.
    _sequences.Run(SequencePhase::EndOfFrame);
    // The list is moved out first, so work queued by this work runs a frame later and cannot grow
    // the vector being walked.
    auto work = std::move(_endOfFrame);
    _endOfFrame.clear();
    for (auto& w : work) w();
    // Taken only after the work above, so destroys it queued still happen in this frame.
    // Components go before objects, so an object destroy requested by a component's hook is also
    // in time.
    auto comps = std::move(_destroyComponents);
    _destroyComponents.clear();
    for (auto& c : comps) DestroyImmediate(c.Get());
    auto objs = std::move(_destroyObjects);
    _destroyObjects.clear();
    for (auto& o : objs)
        if (GameObject* g = o.Get()) DestroyImmediate(g);
    Compact();
    _inFrame = false;
}

void Runtime::Quit() {
    if (_hasQuit) return;
    // Set first, so a Quit call from one of the hooks below returns at once. Step does nothing
    // from here on either.
    _hasQuit = true;
    // An index walk with a fresh size each time, since a hook may add components and move the
    // vector's storage. Disabled components are told too, as long as they have woken.
    for (size_t i = 0; i < _components.size(); ++i)
        if (Component* c = _components[i]; c && c->_awoken) Guarded("OnApplicationQuit", *c, &Component::OnApplicationQuit);
    _sequences.Clear();
    while (!_active->_roots.empty()) DestroyImmediate(_active->_roots.front().get());
    while (!_persistent->_roots.empty()) DestroyImmediate(_persistent->_roots.front().get());
    _sequences.Clear();
    Log::Message("Application quit");
}

void Runtime::SetApplicationFocus(bool hasFocus) {
    for (size_t i = 0; i < _components.size(); ++i)
        if (Component* c = _components[i]; c && c->_awoken) {
            // Guarded takes only hooks without arguments, so the same catch and log is written out
            // here.
            try {
                c->OnApplicationFocus(hasFocus);
            } catch (const std::exception& e) {
                Log::Error("OnApplicationFocus of {} failed: {}", c->Name(), e.what());
            }
        }
}

void Runtime::SetApplicationPause(bool paused) {
    for (size_t i = 0; i < _components.size(); ++i)
        if (Component* c = _components[i]; c && c->_awoken) {
            try {
                c->OnApplicationPause(paused);
            } catch (const std::exception& e) {
                Log::Error("OnApplicationPause of {} failed: {}", c->Name(), e.what());
            }
        }
}

bool OpenURL(const std::string& url) {
    Runtime* runtime = Runtime::Current();
    // Gives false when no runtime is current; otherwise the platform's answer is passed on.
    return runtime && runtime->Platform().OpenURL(url);
}

}  // namespace Engine
