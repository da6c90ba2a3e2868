#pragma once
// Sizes the orblings of the visible regions by the camera's field of view, shows each kind
// by zoom band, makes a random computer capital emote every few seconds and shakes the
// orblings of an attacked region.
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/Services/PresentationServices.h"
#include "presentation/Planet/Orbling.h"
#include "presentation/Planet/OrblingHandler.h"
#include "world/Planet/IPlanetComponent.h"

namespace Engine {
class Camera;
}

namespace TQ::Gameplay::CameraSystem {
class CameraController;
class CameraState;
}  // namespace TQ::Gameplay::CameraSystem

namespace TQ::Gameplay::Planet {

class CountryHandler;
class PlanetChunkSystem;

class OrblingView : public Engine::Object, public IPlanetComponentInit, public IPlanetComponentUpdate {
public:
    void Init(PlanetSystem& planet) override;
    void Update(float delta, PlanetSystem& planet) override;

    // Re-applies the last band: false hides every orbling.
    void SetEnabled(bool on);
    void SetActiveRegionBall(const std::string& regionKey, const std::string& countryKey, bool active,
                             Services::BallActiveCondition condition);
    // The "Hit" flag of the first animator below the orbling.
    static void SetActiveHitAnimation(SphereObject* orbling, bool active);
    void CameraStateChanged(const std::string& stateName);
    const std::string& LastState() const { return _lastState; }

    // Authoring and tests.
    void SetLodLevels(std::vector<std::string> small, std::vector<std::string> capital) {
        _smallBallsLodLevels = std::move(small);
        _capitalBallsLodLevels = std::move(capital);
    }
    void SetCamera(Engine::Camera* camera) { _camera = camera; }
    void SetRandomSeed(std::uint64_t seed) { _random.Seed(seed); }

    static void Reflect(Engine::TypeBuilder<OrblingView>& t);

private:
    void Apply(const OrblingHandler::OrblingTable& table, const std::vector<std::string>& levels);
    SphereObject* CapitalOfChunkOwner(const std::string& regionKey) const;

    bool _enabled = true;
    float _animationTime = 4.0f;
    float _smallBallsScaleMultiplier = 0.002f;
    float _capitalBallsScaleMultiplier = 0.0025f;
    float _capitalBallsMinScale = 0.02f;
    float _capitalBallsMaxScale = 0.1f;
    std::vector<std::string> _smallBallsLodLevels;
    std::vector<std::string> _capitalBallsLodLevels;
    float _timer = 0.0f;
    Engine::Camera* _camera = nullptr;
    std::string _lastState;
    const OrblingHandler::OrblingTable* _capitalBalls = nullptr;
    const OrblingHandler::OrblingTable* _smallBalls = nullptr;
    PlanetChunkSystem* _chunkSystem = nullptr;
    CountryHandler* _countryHandler = nullptr;
    Engine::Random _random{0x0b1};
};

// A pool of invisible sphere colliders kept on the small orblings of the visible regions,
// each tagged with its region key; unused ones wait far outside the planet.
class OrblingShellHandler : public Engine::Object, public IPlanetComponentInit, public IPlanetComponentUpdate {
public:
    // The layer the camera's picks leave out, so taps and drags reach the regions below.
    static constexpr int ShellLayer = 2;
    static constexpr float ParkHeight = 100.0f;

    void Init(PlanetSystem& planet) override;
    void Update(float delta, PlanetSystem& planet) override;
    const std::vector<OrblingShell*>& Shells() const { return _ballShells; }

    void SetBallsCount(int count) { _ballsCount = count; }
    void SetShellRadius(float radius) { _shellRadius = radius; }

    static void Reflect(Engine::TypeBuilder<OrblingShellHandler>& t);

private:
    int _ballsCount = 30;
    float _shellRadius = 0.05f;
    PlanetChunkSystem* _planetChunkSystem = nullptr;
    std::vector<OrblingShell*> _ballShells;
    const OrblingHandler::OrblingTable* _regionBalls = nullptr;
};

}  // namespace TQ::Gameplay::Planet
