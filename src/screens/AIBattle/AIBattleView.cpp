/*
 * Keeps a map from running battle to on-screen marker in step with the battle list, and places
 * those markers every frame. Initialize looks up the services and subscribes to the battle
 * handler; BattlesChanged then adds and removes map entries, and Update walks the same map to set
 * visibility and position. Battles are matched by shared pointer, so identity, not content,
 * decides whether one already has a marker. A service that was not found stays null and costs only
 * the step that needs it.
 */
#include "screens/AIBattle/AIBattleView.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "presentation/CameraSystem/CameraController.h"
#include "screens/AIBattle/AIBattlePanel.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetChunkSystem.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Services/PlanetPresentationServices.h"

namespace TQ::UI {

using namespace TQ::Gameplay;

void AIBattleView::Initialize(EntitySystem& system) {
    _views.clear();
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    _orblingHandler = Services::FindNeighbour<Services::IOrblingHandler>(systems);
    _cameraStateHandler = Services::FindNeighbour<Services::ICameraStateHandlerComponent>(systems);
    _cameraAnimation = Services::FindNeighbour<Services::ICameraAnimationComponent>(systems);
    _countryHandler = Planet::CountryHandler::From(systems);
    if (auto* planet = systems->GetSystemOfType<Planet::PlanetSystem>()) planet->TryGetEntityComponent(_chunkSystem);
    if (auto* ui = systems->GetSystemOfType<UIService>()) _aIBattlePanel = ui->GetElementByType<AIBattlePanel>();
    if (auto* rig = systems->GetSystemOfType<CameraSystem::CameraController>()) SetCamera(rig->Camera());
    Controllers::AIBattleHandler* battles = nullptr;
    // The callback captures a bare this, so it may run only while this view is alive.
    if (system.TryGetEntityComponent(battles) && battles)
        battles->SubscribeOnBattlesChanged([this](const BattleList& list) { BattlesChanged(list); });
}

// The camera is kept twice: the raw pointer is the one used, the weak reference only tells whether
// the object still exists.
void AIBattleView::SetCamera(Engine::Camera* camera) {
    _camera = camera;
    _cameraLife = camera;
}

// Null means either that the battle has no entry or that its marker object is already gone.
AIBattlePanelElement* AIBattleView::Marker(const std::shared_ptr<BattleData>& battle) const {
    auto it = _views.find(battle);
    return it == _views.end() ? nullptr : it->second.Get();
}

void AIBattleView::BattlesChanged(const BattleList& battles) {
    // Ended battles go first, new ones are added after. With markers for A and B and a new list of
    // B and C, A is destroyed, B keeps its marker and C gets one. Erasing returns the next
    // iterator, so the loop steps forward only in its body.
    for (auto it = _views.begin(); it != _views.end();) {
        if (std::find(battles.begin(), battles.end(), it->first) != battles.end()) {
            ++it;
            continue;
        }
        if (auto* marker = it->second.Get()) marker->runtime().DestroyImmediate(marker->gameObject());
        it = _views.erase(it);
    }
    // Checked after the removal pass, so ended battles lose their markers even when there is no
    // panel to create new ones.
    if (!_aIBattlePanel) return;
    for (const auto& battle : battles) {
        // A battle listed twice gets one marker, because its first occurrence is in the map by the
        // time the second is reached.
        if (!battle || _views.count(battle)) continue;
        AIBattlePanelElement* marker = _aIBattlePanel->CreateElement();
        if (!marker) continue;
        const std::string key = battle->EndRegion ? battle->EndRegion->Key() : std::string();
        marker->SubscribeOnClick([this](const std::string& regionKey) { MarkerClicked(regionKey); }, key);
        _views[battle] = marker;
    }
}

void AIBattleView::MarkerClicked(const std::string& regionKey) {
    if (!_cameraAnimation || !_countryHandler) return;
    // The region is looked up at tap time; a key the country handler does not know leaves the
    // camera where it is.
    if (auto region = _countryHandler->GetRegionByKey(regionKey)) _cameraAnimation->ShowPoint(region->MiddlePosition(), 0.0f, nullptr);
}

void AIBattleView::Update(float, EntitySystem&) {
    // Every marker starts the frame as hidden by the planet, and only a matching active chunk
    // below clears that. A battle without an end region therefore keeps the flag.
    for (auto& [battle, ref] : _views)
        if (auto* marker = ref.Get()) marker->IsBehindPlanet = true;
    Engine::Camera* camera = _cameraLife.Get() ? _camera : nullptr;
    // Without a state handler the zoom band cannot be known, and the markers count as shown.
    const bool shown = !_cameraStateHandler || _cameraStateHandler->CurrentStateName() != _cameraState;
    for (auto& [battle, ref] : _views) {
        AIBattlePanelElement* marker = ref.Get();
        if (!marker || !battle->EndRegion) continue;
        const std::string& key = battle->EndRegion->Key();
        if (_chunkSystem)
            for (const auto* chunk : _chunkSystem->ActiveChunks())
                if (chunk && chunk->Border && chunk->Border->Key() == key) {
                    marker->IsBehindPlanet = false;
                    break;
                }
        // Set before the checks for orbling and camera, so the zoom band takes effect even on a
        // marker that cannot be positioned this frame.
        marker->Active = shown;
        SphereObject* ball = _orblingHandler ? _orblingHandler->GetRegionBallTransform(key) : nullptr;
        if (!ball || !camera || !_aIBattlePanel) continue;
        // The first child is the point to follow when there is one, otherwise the orbling object
        // itself.
        Engine::GameObject* target = ball->gameObject()->ChildCount() > 0 ? ball->gameObject()->Child(0) : ball->gameObject();
        const glm::vec3 world = target->transform().Position();
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        // The side in camera space: behind the camera the projected x mirrors.
        const glm::vec4 view = camera->ViewMatrix() * glm::vec4(world, 1.0f);
        // The last argument is true for a target left of the camera's axis: a view x of -2 gives
        // true, 3 gives false.
        _aIBattlePanel->SetElementPosition(*marker, glm::vec2(screen), view.x < 0.0f);
    }
    // Runs as a last pass, once flags and positions are settled, and also reaches the markers that
    // the loop above skipped.
    for (auto& [battle, ref] : _views)
        if (auto* marker = ref.Get()) marker->UpdateVisibility();
}

void AIBattleView::Reflect(Engine::TypeBuilder<AIBattleView>& t) { t.Field("_cameraState", &AIBattleView::_cameraState); }

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::AIBattleView, "TQ.UI.AIBattleView", IEntityComponentInit, IEntityComponentUpdate);
