#pragma once
// The selected region's name and owner: in the panel band on the country panel, in every
// other band as a tappable pop-up over the region's orbling that flies back to it.
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "gameplay/Services/PresentationServices.h"
#include "gameplay/Services/ScreensServices.h"
#include "world/Countries/ICountry.h"
#include "world/Planet/IPlanetComponent.h"

namespace Engine {
class Camera;
}

namespace TQ::Gameplay::Planet {

class CountryHandler;
class PlanetChunkSystem;
class OrblingHandler;

class CountryView : public Engine::Object, public IPlanetComponentInit, public IPlanetComponentUpdate, public Services::ICountryView {
public:
    void Init(PlanetSystem& planet) override;
    void Update(float delta, PlanetSystem& planet) override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool on) override { _enabled = on; }
    void RegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);
    void RegionDeselected();
    void StateChanged(const std::string& band);
    void ShowLastCountry();
    // The panel's title: the region's name (else the country's), the capital mark first for the
    // player's capital.
    std::string Title(const ICountry& country, const IRegion& region) const;

    // Authoring and tests.
    void SetViews(Services::ICountryPanel* panel, Services::ILastCountryPopUP* popUp) {
        _countryPanel = panel;
        _countryPopUP = popUp;
    }
    void SetPanelBand(std::string band) { _activeCountryViewLOD = std::move(band); }
    void SetCapitalSymbol(std::string symbol) { _capitalSymbol = std::move(symbol); }
    void SetCamera(Engine::Camera* camera) { _camera = camera; }
    void SetCameraAnimation(Services::ICameraAnimationComponent* animation) { _cameraAnimation = animation; }
    void SetPlayerCountry(std::shared_ptr<ICountry> country) { _playerCountry = std::move(country); }

    static void Reflect(Engine::TypeBuilder<CountryView>& t);

private:
    void ShowPanel(const ICountry& country, const IRegion& region);
    void HidePopUp();

    bool _enabled = true;
    std::string _capitalSymbol;
    float _viewZoom = 0.3f;
    std::string _activeCountryViewLOD = "Regions";
    Services::ICountryPanel* _countryPanel = nullptr;
    Services::ILastCountryPopUP* _countryPopUP = nullptr;
    bool _popUPActive = true;
    bool _popUPShown = false;
    std::string _lastState;
    std::shared_ptr<ICountry> _playerCountry;
    std::shared_ptr<ICountry> _lastCountry;
    std::shared_ptr<IRegion> _lastRegion;
    SphereObject* _pivotPoint = nullptr;
    Engine::Camera* _camera = nullptr;
    Services::ICameraAnimationComponent* _cameraAnimation = nullptr;
    bool _nukeSelection = false;
    CountryHandler* _countryHandler = nullptr;
    OrblingHandler* _orblings = nullptr;
    PlanetChunkSystem* _chunkSystem = nullptr;
    PlanetSystem* _planet = nullptr;
};

}  // namespace TQ::Gameplay::Planet
