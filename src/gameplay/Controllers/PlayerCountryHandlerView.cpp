/*
 * Connects the country-choice panel with PlayerCountryHandler in both directions. A tapped tile
 * goes to the handler by key, and the handler's OnCountrySelected comes back to mark the tile, so
 * a region picked on the planet also shows on the panel. Initialize sets the callbacks only after
 * finding both panel and handler, which is why the other methods use the two pointers unchecked.
 */
#include "gameplay/Controllers/PlayerCountryHandlerView.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/CountryDataTranslator.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/ScreensServices.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Controllers {

void PlayerCountryHandlerView::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) _countryPanel = ui->GetElementByType<Services::ISelectCountryPanel>();
    system.TryGetEntityComponent<PlayerCountryHandler>(_playerCountryHandler, true);
    if (!_playerCountryHandler || _playerCountryHandler->PlayerCountry() || !_countryPanel) return;
    // Without a planet system the panel gets no tiles, but the callbacks below are still set.
    if (auto* planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>())
        _countryPanel->GeneratePanels(CountryDataTranslator::GetUICountryData(planet->Exceptor(), planet->Countries, true));
    _countryPanel->SetElementSelectedCallback([this](const std::string& key) { ElementCountrySelected(key); });
    _countryPanel->SetApproveSelectionCallback([this] { ApproveSelection(); });
    _playerCountryHandler->OnCountrySelected += [this](const std::shared_ptr<ICountry>& c) { CountrySelected(c); };
}

void PlayerCountryHandlerView::ElementCountrySelected(const std::string& countryKey) {
    _playerCountryHandler->SelectCountryByKey(countryKey);
    _countryPanel->ActivateButton();
}

void PlayerCountryHandlerView::CountrySelected(const std::shared_ptr<ICountry>& country) {
    _countryPanel->SelectElementByKey(country->Key());
    _countryPanel->ActivateButton();
}

// The handler ignores this without a candidate or once a player country exists, so a repeated
// press changes nothing.
void PlayerCountryHandlerView::ApproveSelection() { _playerCountryHandler->ApprovePlayerCountry(); }

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::PlayerCountryHandlerView, "TQ.Gameplay.Controllers.PlayerCountryHandlerView", IEntityComponentInit);
