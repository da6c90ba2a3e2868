/*
 * Turns gameplay events into short-lived labels that follow points in the world. Initialize
 * collects the pop-up kinds and subscribes to the event tracker; EventTriggered lets the matching
 * kinds create a label and pivot and stores each pair with its life time. Update then counts the
 * time down, has Place scale and move each label, and destroys the pairs that have ended.
 */
#include "screens/EventPopUps/GameplayEventPopUpSystem.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "presentation/CameraSystem/CameraController.h"
#include "screens/EventPopUps/EventPopUpPanel.h"
#include "screens/EventPopUps/IGameplayEventPopUp.h"

namespace TQ::UI {

void GameplayEventPopUpSystem::Initialize(EntitySystem& system) {
    _popUPLogics = system.GetEntitiesOfType<IGameplayEventPopUp>();
    _currentWorldPopUPs.clear();
    _systems = system.Systems();
    // Without a system handler there is no subscription, and EventTriggered returns early too.
    if (!_systems) return;
    TQ::Gameplay::Controllers::GameplayEventTracker* tracker = nullptr;
    if (SystemHandlerExtension::TryGetEntitySystemComponent(*_systems, tracker) && tracker)
        tracker->OnEventTriggered += [this](const std::string& code, const TQ::Gameplay::Base::EventArgs& args) { EventTriggered(code, args); };
    if (auto* rig = _systems->GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>()) SetCamera(rig->Camera());
}

void GameplayEventPopUpSystem::SetParts(Engine::TemplateRef panelTemplate, Engine::RectTransform* parent, Engine::AnimationCurve curve) {
    _eventPopUpPanel = std::move(panelTemplate);
    _popUpsParent = parent;
    _scaleCurve = std::move(curve);
}

// The raw pointer is used only while _cameraLife still resolves, so the two must be set together.
void GameplayEventPopUpSystem::SetCamera(Engine::Camera* camera) {
    _camera = camera;
    _cameraLife = camera;
}

void GameplayEventPopUpSystem::EventTriggered(const std::string& code, const TQ::Gameplay::Base::EventArgs& args) {
    if (!_systems) return;
    for (IGameplayEventPopUp* kind : _popUPLogics) {
        // Several kinds may share a code, and each of them can add its own pop-up for one event.
        if (kind->EventCode() != code) continue;
        Engine::GameObject* pivot = nullptr;
        EventPopUpPanel* panel = kind->Create(_eventPopUpPanel, *_systems, pivot, args);
        if (!panel) continue;
        if (auto* parent = _popUpsParent.Get()) panel->gameObject()->SetParent(parent->gameObject(), false);
        PopUpData data;
        data.Panel = panel;
        data.Pivot = pivot;
        data.StartLifeTime = data.CurrentLifeTime = kind->LifeTime();
        _currentWorldPopUPs.push_back(data);
    }
}

// The caller must have checked that the panel is alive, as it is used here without a test.
void GameplayEventPopUpSystem::Place(PopUpData& popUp) const {
    EventPopUpPanel* panel = popUp.Panel.Get();
    Engine::GameObject* pivot = popUp.Pivot.Get();
    // With a life time of 2 and 0.5 left, the age is 1 - 0.25 = 0.75. A life time of zero or less
    // counts as fully aged, which also avoids the division.
    const float age = popUp.StartLifeTime > 0.0f ? 1.0f - popUp.CurrentLifeTime / popUp.StartLifeTime : 1.0f;
    panel->transform().SetLocalScale(glm::vec3(_scaleCurve.Evaluate(age)));
    Engine::Camera* camera = _cameraLife.Get() ? _camera : nullptr;
    auto* rect = Engine::RectTransform::Of(panel->gameObject());
    Engine::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    // The scale is already applied here; without a camera, pivot or parent the label just keeps
    // its last position.
    if (!camera || !pivot || !parent) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(pivot->transform().Position());
    glm::vec2 local;
    if (!parent->ScreenPointToLocalPoint(glm::vec2(screen), local)) return;
    // The label is anchored at its parent's middle; the local point is measured from the parent's corner.
    const glm::vec4 r = parent->Rect();
    // For a parent rect at (0, 0) of 800 by 600, local point (500, 300) becomes (100, 0).
    rect->SetAnchoredPosition(local - glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f));
}

// Works in two passes: the first only notes the indexes of ended pop-ups, so the list does not
// change while it is being walked.
void GameplayEventPopUpSystem::Update(float delta, EntitySystem&) {
    std::vector<size_t> marked;
    for (size_t i = 0; i < _currentWorldPopUPs.size(); ++i) {
        PopUpData& popUp = _currentWorldPopUPs[i];
        // A label or pivot destroyed elsewhere ends the pop-up now.
        if (!popUp.Panel.Get() || !popUp.Pivot.Get()) {
            marked.push_back(i);
            continue;
        }
        popUp.CurrentLifeTime -= delta;
        Place(popUp);
        if (popUp.CurrentLifeTime < 0.0f) marked.push_back(i);
    }
    if (marked.empty()) return;
    Engine::Runtime* runtime = Engine::Runtime::Current();
    // Goes from the highest index down so that an erase does not shift the ones still to come: for
    // marks 1 and 3, entry 3 goes first and 1 stays valid.
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
        // Copied, because the erase below removes the entry that holds the references.
        PopUpData popUp = _currentWorldPopUPs[*it];
        _currentWorldPopUPs.erase(_currentWorldPopUPs.begin() + static_cast<std::ptrdiff_t>(*it));
        if (!runtime) continue;
        // Either object may already be gone, so each is checked by itself and the survivor is
        // destroyed.
        if (auto* panel = popUp.Panel.Get()) runtime->DestroyImmediate(panel->gameObject());
        if (auto* pivot = popUp.Pivot.Get()) runtime->DestroyImmediate(pivot);
    }
}

void GameplayEventPopUpSystem::Reflect(Engine::TypeBuilder<GameplayEventPopUpSystem>& t) {
    t.Field("_scaleCurve", &GameplayEventPopUpSystem::_scaleCurve)
        .Field("_eventPopUpPanel", &GameplayEventPopUpSystem::_eventPopUpPanel)
        .Field("_popUpsParent", &GameplayEventPopUpSystem::_popUpsParent);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::IGameplayEventPopUp, "TQ.UI.IGameplayEventPopUp", IEntityComponent);
ENGINE_TYPE(TQ::UI::GameplayEventPopUpSystem, "TQ.UI.GameplayEventPopUpSystem", IEntityComponentInit, IEntityComponentUpdate);
