/*
 * Runs cut-scenes from template to stop and raises their transition keys. StartCutscene makes an
 * instance, lists it as a Running entry and either sends the camera to its point or begins it at
 * once; Step updates the entries and counts their time down, and Stop takes them off and winds
 * them up. Scenes, listeners and finish actions can call back into the system, so entries are
 * known by id and looked up again after such calls. Without Init there is no controller, and the
 * camera parts are skipped.
 */
#include "presentation/Cutscenes/CutsceneSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"
#include "presentation/CameraSystem/CameraParameters.h"

namespace TQ::Gameplay::Cutscenes {

using namespace TQ::Gameplay::CameraSystem;

ENGINE_TYPE(CutsceneSystem, "TQ.Gameplay.Cutscenes.CutsceneSystem", ICameraComponentInit, ICameraComponentUpdate,
            TQ::GameStates::IGameStateTransition);

namespace {
const char* Suffix(CutsceneType type) { return type == CutsceneType::ANIMATION ? "_animation" : ""; }

// Null for a missing rig as well as a missing component, so callers need one check for both.
template <class T>
T* RigPart(CameraController* rig) {
    T* part = nullptr;
    if (rig) rig->TryGetEntityComponent(part);
    return part;
}
}  // namespace

void CutsceneSystem::Reflect(Engine::TypeBuilder<CutsceneSystem>& t) {
    t.Field("_cutsceneParent", &CutsceneSystem::_cutsceneParent);
}

// Entries still listed are dropped without stop work, so their finish actions are not called.
void CutsceneSystem::Init(CameraController& cameraSystem) {
    _cutscenes.clear();
    _customCameraOffset.Reset();
    _cameraController = &cameraSystem;
    _cameraMovement = RigPart<CameraMovementComponent>(_cameraController);
}

void CutsceneSystem::Raise(const std::string& key) { _onTransition.Invoke(key, nullptr); }

// The result points into _cutscenes, and adding or erasing an entry can invalidate it. Look the id
// up again after any call that may start or stop a scene.
CutsceneSystem::Running* CutsceneSystem::Find(std::uint64_t id) {
    auto it = std::find_if(_cutscenes.begin(), _cutscenes.end(), [id](const Running& r) { return r.id == id; });
    return it == _cutscenes.end() ? nullptr : &*it;
}

CutsceneSystem::Running* CutsceneSystem::Find(const Cutscene* cutscene) {
    auto it = std::find_if(_cutscenes.begin(), _cutscenes.end(),
                           [cutscene](const Running& r) { return r.cutscene == cutscene; });
    return it == _cutscenes.end() ? nullptr : &*it;
}

std::vector<Cutscene*> CutsceneSystem::Cutscenes() const {
    std::vector<Cutscene*> out;
    for (const auto& r : _cutscenes)
        if (r.alive) out.push_back(r.cutscene);
    return out;
}

// The argument is only compared, not dereferenced, so asking about a scene that is already gone is
// allowed.
bool CutsceneSystem::HasBegun(const Cutscene* cutscene) const {
    return std::any_of(_cutscenes.begin(), _cutscenes.end(),
                       [cutscene](const Running& r) { return r.cutscene == cutscene && r.alive && r.started; });
}

void CutsceneSystem::StartCutscene(const Engine::TemplateRef& cutscene, CutsceneType type,
                                   std::function<void()> callback, std::vector<std::any> arguments) {
    FinishAction onFinish;
    // An empty callback leaves onFinish empty, so Stop skips it; wrapped anyway, it would throw
    // when called.
    if (callback) onFinish = [callback = std::move(callback)](const CutsceneObjects&) { callback(); };
    StartCutscene(cutscene.Get(), type, std::move(onFinish), std::move(arguments));
}

CutsceneObjects CutsceneSystem::StartCutscene(const std::shared_ptr<const Engine::Template>& cutscene,
                                              CutsceneType type, FinishAction onFinish, CutsceneObjects arguments) {
    if (!cutscene) {
        Raise("empty");
        return {};
    }
    Engine::Runtime* runtime = _cameraController ? &_cameraController->runtime() : Engine::Runtime::Current();
    Engine::GameObject* object = runtime ? runtime->Instantiate(*cutscene) : nullptr;
    Cutscene* instance = object ? object->GetComponent<Cutscene>() : nullptr;
    if (!instance) {
        Engine::Log::Error("CutsceneSystem: template " + cutscene->Path() + " holds no cut-scene");
        if (object) runtime->Destroy(object);
        Raise("empty");
        return {};
    }

    Running entry;
    // Ids count up from 1 and are not handed out again, so a late callback for a stopped scene
    // finds nothing.
    entry.id = ++_nextId;
    entry.cutscene = instance;
    entry.alive = instance;
    entry.type = type;
    // Copied because the stop key is raised after the finish action, which may have destroyed the
    // scene.
    entry.name = instance->Name;
    entry.onFinish = std::move(onFinish);
    const std::uint64_t id = entry.id;
    // Captures the id, not the entry, which moves when the vector grows. The token is checked
    // before this is used, as the scene may outlive the system.
    entry.endListener = instance->OnCutsceneEnd.Add([this, id, alive = std::weak_ptr<bool>(_alive)](Cutscene*) {
        if (auto token = alive.lock(); token && *token) Stop(id);
    });
    // Listed before the set-up, so that an end raised inside InitializeCutscene finds its entry
    // and stops it.
    _cutscenes.push_back(std::move(entry));

    glm::vec3 point = instance->InitializeCutscene(arguments);
    // The set-up may already have ended the scene.
    if (!Find(id)) return {};
    instance->Type = type;
    // Read only after the set-up, because a scene may take its length from the arguments, as
    // FightCutscene does.
    instance->CurrentTime = instance->Time();
    // Turns the world point into the parent's space; without a parent it stays in world space.
    if (auto* parent = _cutsceneParent.Get()) point = parent->transform().InverseTransformPoint(point);

    if (type == CutsceneType::CAMERA_LOCK) {
        // The key and the curves go first: a flight that arrives inside ShowPoint starts the
        // scene there, and the scene may end inside its own start.
        if (auto* parameters = RigPart<CameraParameters>(_cameraController))
            parameters->SetParameters(CameraParameterType::CUTSCENE);
        Raise(instance->Name + "_start");
        // Looked up after raising the key, since a listener may have stopped the scene.
        Running* r = Find(id);
        if (r) {
            r->point = point;
            r->zoom = instance->TargetZoom();
            r->waitsForFlight = RigPart<CameraAnimationComponent>(_cameraController) != nullptr;
        }
        if (r && r->waitsForFlight)
            FlyTo(id);
        else if (r)
            // Without an animation component there is no flight to wait for.
            Begin(id);
    } else {
        // The key goes first: a scene that ends inside its own start still raises start, then stop.
        Raise(instance->Name + "_start" + Suffix(type));
        if (Find(id)) Begin(id);
    }

    // A scene that has already ended by now gives an empty list.
    Running* running = Find(id);
    return running && running->alive ? running->cutscene->GetObjects() : CutsceneObjects{};
}

void CutsceneSystem::FlyTo(std::uint64_t id) {
    Running* r = Find(id);
    auto* animation = RigPart<CameraAnimationComponent>(_cameraController);
    if (!r || !animation) return;
    // Nothing may read r after this call: a flight landing inside it runs Begin, and a scene that
    // ends there has its entry erased.
    animation->ShowPoint(r->point, r->zoom, [this, id, alive = std::weak_ptr<bool>(_alive)] {
        auto token = alive.lock();
        if (token && *token) Begin(id);
    });
}

void CutsceneSystem::Begin(std::uint64_t id) {
    Running* r = Find(id);
    if (!r || !r->alive || r->started) return;
    // Set before the scene starts, so a repeated call returns above. As in FlyTo, r is not used
    // after StartCutscene.
    r->started = true;
    r->waitsForFlight = false;
    r->cutscene->StartCutscene();
}

void CutsceneSystem::Step(float delta, CameraController&) {
    // Walks a copy of the ids: a scene stopped during the walk (by its own update or by a
    // listener) is skipped, and one started during it waits for the next step.
    std::vector<std::uint64_t> ids;
    ids.reserve(_cutscenes.size());
    for (const auto& r : _cutscenes) ids.push_back(r.id);

    for (std::uint64_t id : ids) {
        Running* r = Find(id);
        if (!r) continue;
        if (!r->alive) {
            // Destroyed from outside (a scene unload): drop it without stop work.
            std::erase_if(_cutscenes, [id](const Running& e) { return e.id == id; });
            continue;
        }
        Cutscene* cutscene = r->cutscene;
        if (_cameraMovement) _cameraMovement->SetCustomOffsets(_customCameraOffset);
        // The scenes share one offset: where two assign the same field, the later in the list
        // wins. Updates also reach a camera-lock scene still waiting for its flight.
        cutscene->UpdateCutscene(delta, _customCameraOffset);
        // The update may have stopped or destroyed the scene, so cutscene must not be read before
        // this check.
        r = Find(id);
        if (!r || !r->alive) continue;
        // With 0.05 s left and a delta of 0.02, the third step reaches -0.01 and stops the scene.
        // The countdown does not wait for the flight.
        cutscene->CurrentTime -= delta;
        if (cutscene->CurrentTime <= 0.0f) {
            Stop(id);
            break;
        }
    }
}

void CutsceneSystem::StopCurrentCutscene(Cutscene* cutscene) {
    if (Running* r = cutscene ? Find(cutscene) : nullptr) Stop(r->id);
}

void CutsceneSystem::Stop(std::uint64_t id) {
    auto it = std::find_if(_cutscenes.begin(), _cutscenes.end(), [id](const Running& r) { return r.id == id; });
    if (it == _cutscenes.end()) return;
    // Taken off the list first, so whatever the callbacks below do sees it gone.
    Running entry = std::move(*it);
    _cutscenes.erase(it);
    // Null if the scene was destroyed from outside; then no finish action, key or event follows.
    Cutscene* cutscene = entry.alive.Get();
    if (!cutscene) return;

    // The finish action comes first, while the scene's objects still exist. It and the key's
    // listeners may destroy the scene, so alive is asked again before each further use.
    if (entry.onFinish) entry.onFinish(cutscene->GetObjects());
    cutscene = entry.alive.Get();
    if (cutscene) cutscene->OnCutsceneEnd.Remove(entry.endListener);
    Raise(entry.name + "_stop" + Suffix(entry.type));
    cutscene = entry.alive.Get();
    if (cutscene) cutscene->StopCutscene();

    // Clears the offset for all scenes; one that is still running has to write its values again at
    // its next update.
    if (_cameraMovement) _cameraMovement->ResetCustomOffsets();
    _customCameraOffset.Reset();
    if (entry.type == CutsceneType::CAMERA_LOCK) {
        if (auto* parameters = RigPart<CameraParameters>(_cameraController))
            parameters->SetParameters(CameraParameterType::CLASSIC);
    }
    // Written before the event, so that its listeners already read this frame from
    // LastCutsceneEndFrame().
    _lastEndFrame = Engine::Time::FrameCount();
    OnCutsceneEnd.Invoke();
}

}  // namespace TQ::Gameplay::Cutscenes
