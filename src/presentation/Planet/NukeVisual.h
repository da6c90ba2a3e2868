#pragma once
// The strike's targeting on the planet. While the strike is in target selection, a fixed
// crosshair near the screen centre picks the region under it whenever the finger lets go;
// the pick is selected, the camera zooms in, and a label and the nuke panel show its owner
// and power. A label standing in the world (WorldText) is shown only while targeting, over
// the pick's middle, turned to the camera every frame. An approved strike hides the orblings, presses the launcher's button and
// plays the nuke cut-scene on the target's orbling.
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "world/Planet/IPlanetComponent.h"

class ICountry;
class IRegion;
class InputSystem;
class SystemHandler;

namespace Engine {
class Animator;
class GameObject;
class ITextLabel;
class Transform;
}  // namespace Engine

namespace TQ::Gameplay::Services {
class ICameraAnimationComponent;
class ICameraViewComponent;
class ICutsceneSystem;
class INukeController;
class INukePanel;
class IPlanetCameraController;
}  // namespace TQ::Gameplay::Services

namespace TQ::Gameplay::CameraSystem {
class CameraRaycastComponent;
}

namespace TQ::Gameplay::Planet {

class CountryHandler;
class OrblingHandler;
class OrblingView;

class NukeVisual : public Engine::Object,
                   public IPlanetComponentInit,
                   public IPlanetComponentUpdate,
                   public IPlanetComponentDisable {
public:
    using CountryPtr = std::shared_ptr<ICountry>;
    using RegionPtr = std::shared_ptr<IRegion>;

    const std::string NO_REGION_SELECTED = "NO SELECTED!";
    const std::string PLAYER_COUNTRY = "PLAYER COUNTRY!";
    // Seconds after a release that picked nothing new before the camera returns.
    static constexpr float TweakTime = 0.5f;

    ~NukeVisual() override;

    void Init(PlanetSystem& planet) override;
    void Update(float delta, PlanetSystem& planet) override;
    void Disable(PlanetSystem& planet) override;

    // The crosshair on a screen of this size, in pixels from the bottom left.
    glm::vec3 CrosshairPoint(float screenWidth, float screenHeight) const;

    void NukeSelectionChanged(bool on);
    void PointerDown();
    void PointerUp();
    void RegionSelected(const CountryPtr& country, const RegionPtr& region);
    void RegionDeselected();
    void NukeApproved(const CountryPtr& country, const RegionPtr& region);

    bool NukeMode() const { return _nukeMode; }
    bool InCutscene() const { return _inCutscene; }
    bool RecentrePending() const { return _isTweak; }
    const std::string& LabelText() const { return _labelText; }
    // The world point the label stands at: the last pick's middle, _labelHeight above the
    // surface and _labelRaise up the camera's screen. Zero before any pick.
    glm::vec3 LabelPoint() const;

    // Authoring and tests.
    void SetOffset(const glm::vec3& offset) { _offset = offset; }
    void SetTargetZoom(float zoom) { _targetZoom = zoom; }
    void SetNukeCutscene(Engine::TemplateRef cutscene) { _nukeCutscene = std::move(cutscene); }
    void SetCameraRaycast(CameraSystem::CameraRaycastComponent* raycast) { _cameraRaycast = raycast; }
    void SetNukePanel(Services::INukePanel* panel) { _nukePanel = panel; }
    void SetCountryText(Engine::ITextLabel* label);

    static void Reflect(Engine::TypeBuilder<NukeVisual>& t);

private:
    void SetLabel(const std::string& text);
    void PlaceLabel();
    void ShowLauncher(bool on);
    void CutsceneFinished();
    void RefreshOrblings(bool enabled);
    void Resolve();

    Engine::TemplateRef _nukeCutscene;
    std::vector<Engine::Ref<Engine::GameObject>> _orthoButtons;
    Engine::Ref<Engine::GameObject> _nukeCaseObject;
    Engine::Ref<Engine::Animator> _nukeCaseAnimator;
    Engine::Ref<Engine::ITextLabel> _countryText;
    // World units: above the region's surface, and up the screen from there.
    float _labelHeight = 0.3f;
    float _labelRaise = 0.6f;
    glm::vec3 _offset{0.0f};
    float _targetZoom = 0.3f;

    bool _isTweak = false;
    bool _nukeMode = false;
    bool _inCutscene = false;
    float _tweakingTime = 0.0f;
    std::string _labelText;
    std::string _playerCountry;
    CountryPtr _lastSelectedCountry;
    RegionPtr _lastSelectedRegion;

    Services::INukePanel* _nukePanel = nullptr;
    Services::ICutsceneSystem* _cutsceneSystem = nullptr;
    Services::ICameraAnimationComponent* _cameraAnimation = nullptr;
    Services::ICameraViewComponent* _cameraView = nullptr;
    Services::IPlanetCameraController* _planetCamera = nullptr;
    Services::INukeController* _nukeController = nullptr;
    CameraSystem::CameraRaycastComponent* _cameraRaycast = nullptr;
    CountryHandler* _countryHandler = nullptr;
    SystemHandler* _systems = nullptr;
    OrblingHandler* _orblingHandler = nullptr;
    OrblingView* _orblingView = nullptr;
    Engine::Transform* _planetTransform = nullptr;
    bool _selectionMuted = false;
    // Cleared when this component goes, so late callbacks do nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace TQ::Gameplay::Planet
