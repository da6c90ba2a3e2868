/*
 * Keeps one pop-up per running battle in step with the battle engine. BattlePopUpView holds a map
 * from target region to entry, and Update reconciles it in order: gather the running targets, drop
 * entries whose battle or pop-up is gone, then create or refresh the rest. BattlePopUpPanel does
 * the scene work, instantiating the template under its content and turning screen points into
 * anchored positions. Update does nothing until Initialize or SetParts has supplied both handlers,
 * and pop-ups stay hidden until a camera and a planet are set.
 */
#include "screens/Battle/BattlePopUpView.h"

#include <algorithm>
#include <vector>

#include "engine/core/TypeReflection.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "presentation/CameraSystem/CameraController.h"
#include "screens/Battle/DoubleProgressBar.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::UI {

using TQ::Gameplay::Controllers::BattleHandler;
using TQ::Gameplay::Controllers::FunnelHandler;

Engine::RectTransform* BattlePopUpPanel::Content() const { return _content.Get(); }

BattlePopUp* BattlePopUpPanel::CreatePopUp() {
    auto source = _popUpTemplate.Get();
    auto* content = _content.Get();
    if (!source || !content) return nullptr;
    Engine::GameObject* object = runtime().Instantiate(*source, content->gameObject());
    if (!object) return nullptr;
    BattlePopUp* popUp = object->GetComponentInChildren<BattlePopUp>(true);
    // A copy without a BattlePopUp would stay under the content with nothing tracking it, so it is
    // removed before null is returned.
    if (!popUp) runtime().DestroyImmediate(object);
    return popUp;
}

// Climbs from the pop-up's object until the parent is the content, because the BattlePopUp may sit
// on a child of the template. Without a content the pop-up's own object is returned; outside the
// content the climb ends at the topmost ancestor.
Engine::GameObject* BattlePopUpPanel::Root(const BattlePopUp& popUp) const {
    auto* content = _content.Get();
    Engine::GameObject* root = popUp.gameObject();
    while (root->Parent() && content && root->Parent() != content->gameObject()) root = root->Parent();
    return root;
}

void BattlePopUpPanel::Place(BattlePopUp& popUp, const glm::vec2& screen) {
    auto* content = _content.Get();
    auto* rect = Engine::RectTransform::Of(Root(popUp));
    glm::vec2 local;
    if (!rect || !content || !content->ScreenPointToLocalPoint(screen, local)) return;
    // The pop-up is anchored at the area's middle; local points are measured from its pivot.
    const glm::vec4 r = content->Rect();
    // For a content rect of (0, 0, 800, 600) the middle is (400, 300), so the local point (500,
    // 300) becomes the anchored position (100, 0).
    rect->SetAnchoredPosition(local - glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f));
}

std::optional<glm::vec2> BattlePopUpView::ScreenPoint(const IRegion& region, const TQ::Gameplay::Planet::PlanetSystem& planet,
                                                      const Engine::Camera& camera) {
    // Used as it stands when no border carries the region's key; otherwise the border object's
    // transform carries the point into world space, following the object's position and rotation.
    glm::vec3 world = region.MiddlePosition();
    for (auto* border : planet.CountryBorders)
        if (border->Key() == region.Key()) {
            world = border->Object()->transform().TransformPoint(region.MiddlePosition());
            break;
        }
    const glm::vec3 centre = planet.transform().Position();
    const glm::vec3 eye = camera.transform().Position();
    // The outward direction at the point must lean towards the eye. With the centre at the origin
    // and the eye at (0, 0, 3), the point (0, 0, 1) gives 2 and is visible, while (1, 0, 0) gives
    // -1 and is hidden, so the silhouette lies nearer than the half-way rim.
    if (glm::dot(world - centre, eye - world) <= 0.0f) return std::nullopt;
    const glm::vec3 p = camera.WorldToScreenPoint(world);
    // A point at or behind the camera plane has no usable screen position.
    if (p.z <= 0.0f) return std::nullopt;
    return glm::vec2(p.x, p.y);
}

void BattlePopUpView::Initialize(EntitySystem& system) {
    _popUps.clear();
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    system.TryGetEntityComponent(_battles);
    system.TryGetEntityComponent(_funnels);
    if (auto* ui = systems->GetSystemOfType<UIService>()) _panel = ui->GetElementByType<BattlePopUpPanel>();
    auto* planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    Engine::Camera* camera = nullptr;
    if (auto* rig = systems->GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>()) camera = rig->Camera();
    SetCamera(camera, planet);
}

void BattlePopUpView::SetParts(BattleHandler* battles, FunnelHandler* funnels, BattlePopUpPanel* panel) {
    _battles = battles;
    _funnels = funnels;
    _panel = panel;
}

void BattlePopUpView::SetCamera(Engine::Camera* camera, TQ::Gameplay::Planet::PlanetSystem* planet) {
    _camera = camera;
    // The weak reference tells whether the camera still exists; the raw pointer beside it is used
    // only after that check.
    _cameraLife = camera;
    _planet = planet;
}

BattlePopUp* BattlePopUpView::PopUp(const RegionPtr& target) const {
    auto it = _popUps.find(target);
    return it == _popUps.end() ? nullptr : it->second.popUp.Get();
}

float BattlePopUpView::Time(const RegionPtr& target) const {
    auto it = _popUps.find(target);
    return it == _popUps.end() ? 0.0f : it->second.time;
}

// Needs an entry whose pop-up is alive, which Update ensures by dropping dead ones first. With no
// camera, no planet or a region facing away, the screen point stays empty and the root is switched
// off, but the entry and its time are kept.
void BattlePopUpView::Place(const Entry& entry, const IRegion& target) {
    Engine::Camera* camera = _cameraLife.Get() ? _camera : nullptr;
    std::optional<glm::vec2> screen;
    if (camera && _planet) screen = ScreenPoint(target, *_planet, *camera);
    BattlePopUpPanel* panel = _panel.Get();
    if (screen && panel) panel->Place(*entry.popUp.Get(), *screen);
    Engine::GameObject* root = entry.root.Get();
    const bool shown = screen.has_value();
    // Switches the object only when its state changes, not on every frame.
    if (root && root->ActiveSelf() != shown) root->SetActive(shown);
}

void BattlePopUpView::Update(float delta, EntitySystem&) {
    if (!_battles || !_funnels) return;
    // The running battles' targets, in route order.
    std::vector<std::pair<RegionPtr, const BattleHandler::Attackers*>> running;
    for (const auto& funnel : _funnels->Funnels()) {
        const RegionPtr& target = funnel->EndRegion();
        if (!target) continue;
        // Several funnels can end in the same region. A repeated target would add delta to its
        // time more than once per frame.
        if (std::any_of(running.begin(), running.end(), [&](const auto& r) { return r.first == target; })) continue;
        const BattleHandler::Attackers* attackers = _battles->Battle(target);
        if (attackers && !attackers->empty()) running.emplace_back(target, attackers);
    }
    for (auto it = _popUps.begin(); it != _popUps.end();) {
        const bool runs = std::any_of(running.begin(), running.end(), [&](const auto& r) { return r.first == it->first; });
        // An entry whose pop-up was destroyed elsewhere is dropped too, so the loop below makes a
        // new one, with its time starting again at 0.
        if (runs && it->second.popUp.Get()) {
            ++it;
            continue;
        }
        if (Engine::GameObject* root = it->second.root.Get()) root->runtime().DestroyImmediate(root);
        // erase returns the next valid iterator, so the loop must not advance it again.
        it = _popUps.erase(it);
    }
    BattlePopUpPanel* panel = _panel.Get();
    // While this is false the bars are still refreshed and placed, but their times stand still.
    const bool progressing = _battles->Active();
    for (const auto& [target, attackers] : running) {
        auto it = _popUps.find(target);
        if (it == _popUps.end()) {
            BattlePopUp* made = panel ? panel->CreatePopUp() : nullptr;
            // No entry is stored on failure, so creation is tried again on the next update.
            if (!made) continue;
            // Measures the bar's width, which starts at 0; without it both halves would be drawn
            // with no width.
            made->SetMaxValue(0.0f);
            it = _popUps.emplace(target, Entry{made, panel->Root(*made), 0.0f}).first;
        } else if (progressing) {
            // Not reached on the update that creates the entry: with a delta of 0.5 the times
            // shown run 0, 0.5, 1.
            it->second.time += delta;
        }
        BattlePopUp* popUp = it->second.popUp.Get();
        float attack = 0.0f;
        for (const auto& a : *attackers)
            if (a.AttackerRegion()) attack += RegionTroops::Units(*a.AttackerRegion());
        popUp->SetValues(attack, RegionTroops::Units(*target));
        popUp->SetTime(it->second.time);
        Place(it->second, *target);
    }
}

void BattlePopUpPanel::Reflect(Engine::TypeBuilder<BattlePopUpPanel>& t) {
    t.Field("_popUpTemplate", &BattlePopUpPanel::_popUpTemplate).Field("_content", &BattlePopUpPanel::_content);
}

// Registers no fields, since the parts come from Initialize or the setters.
void BattlePopUpView::Reflect(Engine::TypeBuilder<BattlePopUpView>&) {}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::BattlePopUpPanel, "TQ.UI.BattlePopUpPanel", Engine::Component, TQ::UI::IUIElementType);
ENGINE_TYPE(TQ::UI::BattlePopUpView, "TQ.UI.BattlePopUpView", IEntityComponentInit, IEntityComponentUpdate);
