/*
 * Rebuilds a list of visible region powers each frame and lays the planning panel's badges over
 * it. Initialize finds the neighbouring systems, reads the current zoom band and game state, then
 * subscribes to their changes. The change handlers store the new state and hide badges at once,
 * while Update decides what is shown again. Update collects regions into _cacheRegionData first,
 * then places and fills one badge per entry, and last refreshes the attack description for a
 * running drag.
 */
#include "screens/Planning/RegionPowerInfoView.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/IdleSubmodeController.h"
#include "gameplay/Controllers/OrblingDragCollector.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraRaycastComponent.h"
#include "presentation/CameraSystem/CameraStateHandlerComponent.h"
#include "screens/Attack/AttackDescriptionPanel.h"
#include "screens/Planning/PlanningPanel.h"
#include "screens/Planning/PowerSpriteDatabase.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetChunkSystem.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Services/PlanetPresentationServices.h"
#include "world/Units/UnitLoader.h"

namespace TQ::UI {

using namespace TQ::Gameplay;

void RegionPowerInfoView::Initialize(EntitySystem& system) {
    // The border map is keyed by raw pointers, so entries from an earlier planet must not outlive
    // a new start.
    _cacheRegionData.clear();
    _regionsByBorder.clear();
    _currentState.clear();
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    if (auto* rig = systems->GetSystemOfType<CameraSystem::CameraController>()) {
        SetCamera(rig->Camera());
        CameraSystem::CameraStateHandlerComponent* bands = nullptr;
        if (rig->TryGetEntityComponent(bands) && bands) {
            // The event reports only later changes, so the band already active has to be read
            // here; without it _currentState would stay empty and no band would match.
            if (bands->CurrentState()) _currentState = bands->CurrentState()->Name();
            bands->OnStateChanged += [this](CameraSystem::CameraState& band) { ZoomBandChanged(band.Name()); };
        }
    }
    if (auto* ui = systems->GetSystemOfType<UIService>()) {
        _planningPanel = ui->GetElementByType<PlanningPanel>();
        _attackDescriptionPanel = ui->GetElementByType<AttackDescriptionPanel>();
    }
    if (auto* planet = systems->GetSystemOfType<Planet::PlanetSystem>()) {
        _parent = planet->gameObject();
        planet->TryGetEntityComponent(_planetChunkSystem);
    }
    _countryHandler = Planet::CountryHandler::From(systems);
    _battleHandler = Services::FindNeighbour<Controllers::BattleHandler>(systems);
    _idleSubmodeController = Services::FindNeighbour<Controllers::IdleSubmodeController>(systems);
    _ballDragCollector = Services::FindNeighbour<Controllers::OrblingDragCollector>(systems);
    _raycaster = systems->GetSystemOfType<Services::ICameraRaycaster>();
    TQ::GameStates::GameStateHandler* states = nullptr;
    // The state handler announces its start state before this host boots: read it.
    if (SystemHandlerExtension::TryGetEntitySystemComponent(*systems, states) && states) _currentGameState = states->CurrentState();
    TQ::GameStates::GameStateHandler::Subscribe(systems, [this](const std::string& s) { GameStateChanged(s); });
    if (_idleSubmodeController) _idleSubmodeController->OnIdleMode += [this] { IdleModeChanged(); };
}

void RegionPowerInfoView::SetCamera(Engine::Camera* camera) {
    _camera = camera;
    // The raw pointer is used only while this weak reference still resolves, which keeps Update
    // from touching a destroyed camera.
    _cameraLife = camera;
}

bool RegionPowerInfoView::Listed(const std::string& state) const {
    return std::find(_gameStates.begin(), _gameStates.end(), state) != _gameStates.end();
}

void RegionPowerInfoView::DeactivateAll() {
    if (auto* panel = _planningPanel.Get()) panel->DeactivatePopUps();
}

void RegionPowerInfoView::GameStateChanged(const std::string& state) {
    _currentGameState = state;
    // Update returns early in an unlisted state and would not hide anything itself, so the badges
    // go here.
    if (!Listed(state)) DeactivateAll();
}

void RegionPowerInfoView::ZoomBandChanged(const std::string& band) {
    _currentState = band;
    // This hides battle badges too; the next Update that passes its gates switches those on again
    // through SetPower.
    if (band != _state) DeactivateAll();
}

void RegionPowerInfoView::IdleModeChanged() { DeactivateAll(); }

void RegionPowerInfoView::Update(float, EntitySystem&) {
    // Outside the plan sub-mode the list and _lastCount keep the values of the last full update,
    // because the return comes before the clear.
    if (!_idleSubmodeController || _idleSubmodeController->CurrentState() != Controllers::IdleSubstate::PLAN) return;
    if (!Listed(_currentGameState)) return;
    _cacheRegionData.clear();
    Engine::Camera* camera = _cameraLife.Get() ? _camera : nullptr;
    Engine::GameObject* parent = _parent.Get();
    const bool inBand = _currentState == _state;
    const auto& player = _countryHandler ? _countryHandler->PlayerCountry() : nullptr;
    if (_planetChunkSystem && _countryHandler && camera) {
        const UnitLoader& units = _countryHandler->Units();
        // Camera::WorldToScreenPoint with the matrices taken once for the frame.
        const glm::mat4 toView = camera->ViewMatrix() * (parent ? parent->transform().LocalToWorldMatrix() : glm::mat4(1.0f));
        const glm::mat4 projection = camera->ProjectionMatrix();
        const glm::vec2 size = camera->PixelSize();
        const bool orthographic = camera->Orthographic();
        // Takes a point in the planet's space to pixels, with the view depth in z. Clip y of -1
        // lands at full height and +1 at zero. On a 1920 by 1080 target, x and y of 0.5 after the
        // division give (1440, 270).
        auto toScreen = [&](const glm::vec3& local) {
            const glm::vec4 view = toView * glm::vec4(local, 1.0f);
            const glm::vec4 clip = projection * view;
            float w = orthographic ? 1.0f : clip.w;
            // A point level with the camera has a w near zero; the tiny substitute keeps the
            // division finite.
            if (std::abs(w) < 1e-12f) w = 1e-12f;
            return glm::vec3((clip.x / w + 1.0f) * 0.5f * size.x, (1.0f - clip.y / w) * 0.5f * size.y, view.z);
        };
        for (const auto* chunk : _planetChunkSystem->ActiveChunks()) {
            if (!chunk || !chunk->Border) continue;
            // A new border gets an empty entry here. The weak pointer does not keep the region
            // alive, so a region that has died, or was not found before, is looked up again by
            // key.
            auto& known = _regionsByBorder[chunk->Border];
            auto region = known.lock();
            if (!region) {
                region = _countryHandler->GetRegionByKey(chunk->Border->Key());
                known = region;
            }
            if (!region || !region->Explored()) continue;
            // Outside the band _state only regions in battle pass.
            if (!inBand && !(_battleHandler && _battleHandler->InBattle(region))) continue;
            const float power = units.GetArmyPower(*region);
            // Written as a negation so that NaN is rejected along with zero and negative power.
            if (!(power > 0)) continue;
            // Without a player country each region counts as not the player's and gets the enemy
            // tint.
            _cacheRegionData.push_back({toScreen(region->MiddlePosition()), power, player && player->GetRegion(region->Key()) != nullptr});
        }
    }
    // Hides the badges once, on the frame the list goes from filled to empty; _lastCount still
    // holds the previous frame's count here and must be updated after this test.
    if (_cacheRegionData.empty() && _lastCount > 0) DeactivateAll();
    _lastCount = int(_cacheRegionData.size());
    if (auto* panel = _planningPanel.Get()) {
        const auto& badges = panel->GetRegionPopUps(_lastCount);
        // Every badge shares the badge area: its conversion is looked up once a frame.
        Engine::RectTransform* area = badges.empty() || !badges[0]->Rect() ? nullptr : badges[0]->Rect()->ParentRect();
        // Without an area the zero rect is only a filler: mapped stays false, so the badges keep
        // their positions but still get power, icon, tint and scale.
        const glm::vec4 r = area ? area->Rect() : glm::vec4(0.0f);
        const glm::vec2 middle(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
        // Screen to area is affine: three points of it give the whole map.
        glm::vec2 origin(0.0f), stepX(0.0f), stepY(0.0f);
        bool mapped = area && area->ScreenPointToLocalPoint(glm::vec2(0, 0), origin) &&
                      area->ScreenPointToLocalPoint(glm::vec2(1, 0), stepX) && area->ScreenPointToLocalPoint(glm::vec2(0, 1), stepY);
        // Turns the two sampled points into steps per pixel. If pixel (0, 0) maps to (-500, -300),
        // (1, 0) to (-499.5, -300) and (0, 1) to (-500, -299.5), the steps are (0.5, 0) and (0,
        // 0.5), and pixel (1000, 600) maps to (0, 0).
        stepX -= origin;
        stepY -= origin;
        // Bounded by both lists, so a pool of a different size than the region list is never read
        // past its end.
        for (size_t i = 0; i < badges.size() && i < _cacheRegionData.size(); ++i) {
            const RegionData& data = _cacheRegionData[i];
            RegionInformationPopUp* badge = badges[i];
            if (mapped) badge->SetAnchoredPosition(origin + data.Position.x * stepX + data.Position.y * stepY - middle);
            badge->SetPower(data.Power);
            // A null icon, from no database or a power at or above every bound, switches the
            // badge's picture off while its text stays.
            badge->SetImage(_powerSpriteDatabase ? _powerSpriteDatabase->GetImage(data.Power) : nullptr);
            if (_powerSpriteDatabase) badge->SetColor(_powerSpriteDatabase->GetColor(data.IsPlayer));
            // With the default maximum of 12000, a power of 6000 gives 0.9 and 12000 gives 1.0.
            // The scale is not capped: 24000 gives 1.2.
            badge->SetScale(ScaleFor(data.Power, _powerMaxSize));
        }
    }
    if (inBand) DragDescription();
}

void RegionPowerInfoView::DragDescription() {
    auto* description = _attackDescriptionPanel.Get();
    if (!description) return;
    // Hidden first so that each early return below leaves it hidden; it is shown again only after
    // every check has passed.
    description->Hide();
    if (!_ballDragCollector || !_ballDragCollector->InDrag() || !_raycaster || !_countryHandler) return;
    auto ray = _raycaster->PointerRay();
    if (!ray) return;
    auto hit = Engine::Physics::Raycast(*ray, RayLength, _raycaster->LayerMask());
    if (!hit) return;
    auto* border = hit->GetComponent<Planet::ICountryBorder>();
    if (!border) return;
    auto region = _countryHandler->GetRegionByKey(border->Key());
    if (!region || !region->Explored()) return;
    auto owner = _countryHandler->GetCountryByRegion(region);
    // Regions without an owner and the player's own regions get no description.
    if (!owner || owner == _countryHandler->PlayerCountry()) return;
    description->Show(CameraSystem::CameraRaycastComponent::GetMousePosition());
    description->SetFlag(owner->Flag());
    // The cast drops the fraction, while the badge rounds: 99.7 reads 99 here and 100 on the
    // badge.
    description->SetPower(int(_countryHandler->Units().GetArmyPower(*region)));
}

void RegionPowerInfoView::Reflect(Engine::TypeBuilder<RegionPowerInfoView>& t) {
    t.Field("_gameStates", &RegionPowerInfoView::_gameStates)
        .Field("_state", &RegionPowerInfoView::_state)
        .Field("_powerMaxSize", &RegionPowerInfoView::_powerMaxSize)
        .Custom([](RegionPowerInfoView& v, const Engine::Json& fields) {
            // "_powerSpriteDatabase" names the database asset by resource path.
            auto it = fields.find("_powerSpriteDatabase");
            // A missing key, or a value that is not a string, leaves the current database in
            // place; a failed load replaces it with null.
            if (it == fields.end()) return;
            if (!it->is_string()) {
                Engine::Log::Error("RegionPowerInfoView: _powerSpriteDatabase must be a resource path");
                return;
            }
            v._powerSpriteDatabase = Engine::Assets::Load<PowerSpriteDatabase>(it->get<std::string>());
            if (!v._powerSpriteDatabase) Engine::Log::Error("RegionPowerInfoView: no power sprite database at {}", it->get<std::string>());
        });
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::RegionPowerInfoView, "TQ.UI.RegionPowerInfoView", IEntityComponentInit, IEntityComponentUpdate);
