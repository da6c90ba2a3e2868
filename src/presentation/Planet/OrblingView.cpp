/*
 * Holds two planet components that work on the orbling tables borrowed from OrblingHandler.
 * OrblingView answers camera state changes by switching the zoom condition and battle events by
 * setting the "Hit" flag, while its Update rescales orblings and counts down to the next emote.
 * OrblingShellHandler deals its colliders out over the small orblings on each update. Both go from
 * an active chunk to its orbling through the keys on the chunk's border and skip chunks that have
 * no border.
 */
#include "presentation/Planet/OrblingView.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/TypeReflection.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraStateHandlerComponent.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetChunkSystem.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

using Services::BallActiveCondition;

namespace {

// Gives null for an unset table as well as for an unknown key, so the methods below work even if
// Init found no OrblingHandler.
SphereObject* Find(const OrblingHandler::OrblingTable* table, const std::string& key) {
    if (!table) return nullptr;
    auto it = table->find(key);
    return it == table->end() ? nullptr : it->second;
}

// Passes null through, so a result of Find can be handed in unchecked.
Engine::Animator* AnimatorOf(SphereObject* orbling) {
    return orbling ? orbling->gameObject()->GetComponentInChildren<Engine::Animator>(true) : nullptr;
}

}  // namespace

void OrblingView::Init(PlanetSystem& planet) {
    planet.TryGetEntityComponent(_chunkSystem);
    planet.TryGetEntityComponent(_countryHandler);
    SystemHandler* systems = planet.Systems();
    auto* camera = systems ? systems->GetSystemOfType<CameraSystem::CameraController>() : nullptr;
    // A camera given through SetCamera before Init takes precedence over the controller's.
    if (camera && !_camera) _camera = camera->Camera();
    OrblingHandler* handler = nullptr;
    if (planet.TryGetEntityComponent(handler) && handler) {
        _capitalBalls = &handler->CapitalOrblings();
        _smallBalls = &handler->SmallOrblings();
        CameraSystem::CameraStateHandlerComponent* states = nullptr;
        if (camera && camera->TryGetEntityComponent(states) && states) {
            states->OnStateChanged += [this](CameraSystem::CameraState& s) { CameraStateChanged(s.Name()); };
            // The orblings show for the band the camera is in already, not from the next crossing on.
            if (states->CurrentState()) CameraStateChanged(states->CurrentState()->Name());
        }
    }
    if (systems) {
        auto battles = SystemHandlerExtension::GetEntitiesOfType<Controllers::BattleHandler>(*systems);
        if (!battles.empty()) {
            battles.front()->OnFunnelBattleStart += [this](const auto&, const auto& end) {
                if (!end) return;
                SetActiveHitAnimation(Find(_smallBalls, end->Key()), true);
                if (!_countryHandler) return;
                auto owner = _countryHandler->GetCountryByRegion(end);
                // The country's capital orbling joins in only when the attacked region is its
                // capital; otherwise just the small orbling shakes.
                if (owner && owner->Capital() == end) SetActiveHitAnimation(Find(_capitalBalls, owner->Key()), true);
            };
            battles.front()->OnFunnelBattleEnd += [this](const auto&, const auto& end, bool stillInBattle) {
                // A region that is still fought over keeps shaking until the event that reports no
                // further battle there.
                if (!end || stillInBattle) return;
                SetActiveHitAnimation(Find(_smallBalls, end->Key()), false);
                if (!_countryHandler) return;
                // The owner is looked up afresh, so after a change of hands this may be a
                // different country from the one at the start.
                if (auto owner = _countryHandler->GetCountryByRegion(end)) SetActiveHitAnimation(Find(_capitalBalls, owner->Key()), false);
            };
        }
    }
    if (_countryHandler)
        _countryHandler->OnRegionTerritoryChanged += [this](const auto& country, const auto& region) {
            // An event with a country but no region concerns the country as a whole, and its
            // capital orbling stops shaking. Events for a single region leave the flag alone.
            if (!region && country) SetActiveHitAnimation(Find(_capitalBalls, country->Key()), false);
        };
}

SphereObject* OrblingView::CapitalOfChunkOwner(const std::string& regionKey) const {
    if (!_chunkSystem) return nullptr;
    auto* chunk = _chunkSystem->Chunk(regionKey);
    if (!chunk || !chunk->Border) return nullptr;
    return Find(_capitalBalls, chunk->Border->CountryKey());
}

void OrblingView::Update(float delta, PlanetSystem&) {
    if (!_chunkSystem) return;
    const auto& active = _chunkSystem->ActiveChunks();
    float fov = _camera ? _camera->FieldOfView() : 0.0f;
    // With the default settings a field of view of 60 gives 0.15, cut to 0.1; 20 gives 0.05, and 4
    // gives 0.01, raised to 0.02. The minimum must not exceed the maximum, or std::clamp is
    // undefined. The small scale has no limits: 60 gives 0.12.
    float capitalScale = std::clamp(fov * _capitalBallsScaleMultiplier, _capitalBallsMinScale, _capitalBallsMaxScale);
    float smallScale = fov * _smallBallsScaleMultiplier;
    for (auto* chunk : active) {
        // Without a camera the field of view above is 0, so scaling is skipped rather than
        // shrinking the small orblings to nothing.
        if (!_camera || !chunk->Border) continue;
        auto* small = Find(_smallBalls, chunk->Border->Key());
        if (!small) continue;
        // A capital is reached through any active region of its country, so it is scaled even when
        // its own region is not active. Several such regions just set the same value again.
        if (auto* capital = Find(_capitalBalls, chunk->Border->CountryKey())) capital->transform().SetLocalScale(glm::vec3(capitalScale));
        small->transform().SetLocalScale(glm::vec3(smallScale));
    }
    _timer -= delta;
    if (_timer > 0.0f) return;
    // Restarted before the checks below, so a draw that yields no emote waits a full period for
    // the next one. The timer starts at 0, which makes the first draw come on the first update.
    _timer = _animationTime;
    if (active.empty()) return;
    // Draws a chunk, not a country, so a country with more active regions is picked more often.
    // The index relies on Range leaving out its upper bound, and the empty check above must come
    // first.
    auto* chunk = active[size_t(_random.Range(0, int(active.size())))];
    if (!chunk->Border) return;
    const std::string& owner = chunk->Border->CountryKey();
    auto* capital = Find(_capitalBalls, owner);
    if (!capital) return;
    // The player's own capital does not emote; drawing it uses up the turn.
    if (_countryHandler && _countryHandler->PlayerCountry() && _countryHandler->PlayerCountry()->Key() == owner) return;
    if (auto* animator = AnimatorOf(capital)) {
        // The number is set before the trigger so that the transition finds the new emotion and
        // not the last one.
        animator->SetInteger("Emotion", _random.Range(1, 6));
        animator->SetTrigger("Emote");
    }
}

void OrblingView::SetEnabled(bool on) {
    _enabled = on;
    CameraStateChanged(_lastState);
}

// Switches both orblings under the condition the caller names; a key without an orbling is
// ignored.
void OrblingView::SetActiveRegionBall(const std::string& regionKey, const std::string& countryKey, bool active,
                                      BallActiveCondition condition) {
    if (auto* capital = Find(_capitalBalls, countryKey)) capital->SetActive(int(condition), active);
    if (auto* small = Find(_smallBalls, regionKey)) small->SetActive(int(condition), active);
}

void OrblingView::SetActiveHitAnimation(SphereObject* orbling, bool active) {
    if (auto* animator = AnimatorOf(orbling)) animator->SetBool("Hit", active);
}

void OrblingView::CameraStateChanged(const std::string& stateName) {
    // Stored first because Apply compares _lastState with the levels, and SetEnabled replays it
    // later.
    _lastState = stateName;
    if (_capitalBalls) Apply(*_capitalBalls, _capitalBallsLodLevels);
    if (_smallBalls) Apply(*_smallBalls, _smallBallsLodLevels);
}

void OrblingView::Apply(const OrblingHandler::OrblingTable& table, const std::vector<std::string>& levels) {
    // A kind with an empty level list is hidden in every band.
    bool shown = _enabled && std::find(levels.begin(), levels.end(), _lastState) != levels.end();
    for (auto& [key, ball] : table) ball->SetActive(int(BallActiveCondition::ZOOM_VIEW), shown);
}

void OrblingView::Reflect(Engine::TypeBuilder<OrblingView>& t) {
    t.Field("_enabled", &OrblingView::_enabled)
        .Field("_animationTime", &OrblingView::_animationTime)
        .Field("_smallBallsScaleMultiplier", &OrblingView::_smallBallsScaleMultiplier)
        .Field("_capitalBallsScaleMultiplier", &OrblingView::_capitalBallsScaleMultiplier)
        .Field("_capitalBallsMinScale", &OrblingView::_capitalBallsMinScale)
        .Field("_capitalBallsMaxScale", &OrblingView::_capitalBallsMaxScale)
        .Field("_smallBallsLodLevels", &OrblingView::_smallBallsLodLevels)
        .Field("_capitalBallsLodLevels", &OrblingView::_capitalBallsLodLevels);
}

void OrblingShellHandler::Init(PlanetSystem& planet) {
    planet.TryGetEntityComponent(_planetChunkSystem);
    OrblingHandler* handler = nullptr;
    if (planet.TryGetEntityComponent(handler) && handler) _regionBalls = &handler->SmallOrblings();
    _ballShells.clear();
    Engine::GameObject* parent = planet.gameObject();
    // The pool size and radius are read only here, so changing them later has no effect until Init
    // runs again.
    for (int i = 0; i < _ballsCount; ++i) {
        Engine::GameObject* o = parent->runtime().CreateObject("BallShell_" + std::to_string(i), parent);
        o->transform().SetLocalPosition(glm::vec3(0.0f, ParkHeight, 0.0f));
        o->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The size comes from the object's scale; the collider's own radius is left as created.
        o->transform().SetLocalScale(glm::vec3(_shellRadius));
        auto* collider = o->AddComponent<Engine::SphereCollider>();
        collider->SetLayer(ShellLayer);
        _ballShells.push_back(o->AddComponent<OrblingShell>());
    }
}

// Shells are dealt out from the first one on each update, so a shell may change region between
// updates. With 30 shells and 12 usable chunks, shells 0 to 11 are placed and 12 to 29 parked.
void OrblingShellHandler::Update(float, PlanetSystem&) {
    size_t index = 0;
    if (_planetChunkSystem && _regionBalls)
        for (auto* chunk : _planetChunkSystem->ActiveChunks()) {
            if (index >= _ballShells.size()) break;
            if (!chunk->Border) continue;
            auto* ball = Find(_regionBalls, chunk->Border->Key());
            if (!ball) continue;
            OrblingShell* shell = _ballShells[index++];
            // The local position is copied unconverted, which fits only while the orblings' parent
            // and the planet object share the same space.
            shell->transform().SetLocalPosition(ball->transform().LocalPosition());
            shell->REGION_KEY = chunk->Border->Key();
        }
    // A parked shell keeps the key of its last region; its position alone shows that it is unused.
    for (; index < _ballShells.size(); ++index) _ballShells[index]->transform().SetLocalPosition(glm::vec3(0.0f, ParkHeight, 0.0f));
}

void OrblingShellHandler::Reflect(Engine::TypeBuilder<OrblingShellHandler>& t) {
    t.Field("_ballsCount", &OrblingShellHandler::_ballsCount).Field("_shellRadius", &OrblingShellHandler::_shellRadius);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::OrblingView, "TQ.Gameplay.Planet.OrblingView", TQ::Gameplay::Planet::IPlanetComponentInit,
            TQ::Gameplay::Planet::IPlanetComponentUpdate);
ENGINE_TYPE(TQ::Gameplay::Planet::OrblingShellHandler, "TQ.Gameplay.Planet.OrblingShellHandler",
            TQ::Gameplay::Planet::IPlanetComponentInit, TQ::Gameplay::Planet::IPlanetComponentUpdate);
