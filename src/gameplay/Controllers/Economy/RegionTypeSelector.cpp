/*
 * Lets the player give an own region its role and take it back. Region selection from the country
 * handler decides whether the type panel opens; the panel's answer arrives in RegionTypeSelected,
 * and an upgrade panel's reset in ResetRegionType. Both drop the region's troop record, change the
 * type and then deselect and select the region again, so that the selection listeners react to the
 * new state. The selected region and country are the state these steps share.
 */
#include "gameplay/Controllers/Economy/RegionTypeSelector.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/IRegionTypePanel.h"
#include "gameplay/Services/IRegionUpgradePanel.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Controllers {

using namespace TQ::Gameplay::Services;

void RegionTypeSelector::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    auto* ui = systems ? systems->GetSystemOfType<TQ::UI::UIService>() : nullptr;
    TQ::UI::UIContainer* container = ui ? ui->GetActiveContainer() : nullptr;
    if (container) {
        _regionTypePanel = container->GetElementByType<IRegionTypePanel>();
        _regionUpgradePanels = container->GetElementsByType<IRegionUpgradePanel>();
    }
    if (_regionTypePanel) _regionTypePanel->OnTypeSelected() += [this](const std::string& type) { RegionTypeSelected(type); };
    _countryHandler = TQ::Gameplay::Planet::CountryHandler::From(systems);
    if (_countryHandler) {
        _countryHandler->OnRegionSelected += [this](const CountryPtr& c, const RegionPtr& r, float d) { RegionSelected(c, r, d); };
        _countryHandler->OnRegionDeselected += [this](const CountryPtr& c, const RegionPtr& r) { RegionDeselected(c, r); };
    }
    PlayerCountryHandler* player = nullptr;
    if (systems && SystemHandlerExtension::TryGetEntitySystemComponent(*systems, player) && player) {
        // The country may have been chosen before this runs, so the current value is read as well
        // as the event subscribed to.
        _playerCountry = player->PlayerCountry();
        player->OnPlayerCountrySelected() += [this](const CountryPtr& country) { _playerCountry = country; };
    }
    for (auto* panel : _regionUpgradePanels) panel->RegisterResetTypeCallback([this](bool reset) { ResetRegionType(reset); });
}

void RegionTypeSelector::RegionSelected(const CountryPtr& country, const RegionPtr& region, float) {
    // Stored before the ownership check, so the selection is also known for regions of other
    // countries.
    _selectedRegion = region;
    _selectedCountry = country;
    if (!country || country != _playerCountry || !region) return;
    const bool capital = _playerCountry->Capital() == region;
    // The capital cannot be reset. This is set on every upgrade panel before the type check,
    // because a region that already has a type leaves at the next step.
    for (auto* panel : _regionUpgradePanels) panel->SetResetAbility(!capital);
    if (RegionTypes::Of(*region)) return;
    int factories = 0, economics = 0;
    for (const auto& r : _playerCountry->Regions()) {
        if (RegionTypes::IsFactory(*r)) ++factories;
        else if (RegionTypes::IsEconomic(*r)) ++economics;
    }
    // Position 0 is paired with the economic texts and count, position 1 with the factory ones, so
    // the order of _regionTypes matters. The list is a reflected field and may be shorter than
    // two.
    if (!_regionTypePanel || _regionTypes.size() < 2) return;
    _regionTypePanel->Show({RegionTypeData{_regionTypes[0], GenerateEconomicsString(*region), economics},
                            RegionTypeData{_regionTypes[1], GenerateFactoriesString(*region), factories}});
}

void RegionTypeSelector::RegionDeselected(const CountryPtr&, const RegionPtr&) {
    _selectedRegion = nullptr;
    _selectedCountry = nullptr;
    if (_regionTypePanel) _regionTypePanel->Hide();
}

// Joins the icons of one kind of building into a single text. Buildings without a known type are
// left out, and without a country handler the text is empty.
std::string RegionTypeSelector::Glyphs(IRegion& region, bool factories) const {
    std::string text;
    if (!_countryHandler) return text;
    const auto& table = _countryHandler->Units().BuildingsDictionary();
    for (const auto& building : region.Buildings()) {
        auto it = table.find(building->Key());
        if (it == table.end() || !it->second) continue;
        bool factory = dynamic_cast<const GenerationFactoryData*>(it->second.get()) != nullptr;
        if (factory == factories) text += it->second->GlyphSprite();
    }
    return text;
}

std::string RegionTypeSelector::GenerateEconomicsString(IRegion& region) const { return Glyphs(region, false); }

std::string RegionTypeSelector::GenerateFactoriesString(IRegion& region) const { return Glyphs(region, true); }

void RegionTypeSelector::RegionTypeSelected(const std::string& type) {
    // A copy is needed: deselecting can lead back into RegionDeselected, which clears
    // _selectedRegion while the region is still in use below.
    RegionPtr region = _selectedRegion;
    if (!region) return;
    if (type != "FactoryRegionType" && type != "EconomicRegionType") {
        // Only bad scene data can send another name; a region without a known type stays as it is.
        Engine::Log::Error("RegionTypeSelector: unknown region type {}", type);
        return;
    }
    // Troops of the former role must not carry over. For a registered factory region the next tick
    // of RegionArmyHandler creates a fresh record.
    RegionTroops::Remove(*region);
    if (type == "FactoryRegionType") RegionTypes::SetFactory(*region);
    else RegionTypes::SetEconomic(*region);
    if (_countryHandler) _countryHandler->Deselect();
    // The flag is used up here, after the deselection, so it affects one choice only.
    if (_skipRegionSelection) {
        _skipRegionSelection = false;
        return;
    }
    if (_countryHandler && _playerCountry) _countryHandler->SelectCountryAndRegion(_playerCountry->Key(), region->Key());
}

void RegionTypeSelector::ResetRegionType(bool reset) {
    // A false answer means the dialog was declined and leaves everything as it is.
    if (!reset || !_selectedRegion) return;
    RegionPtr region = _selectedRegion;
    CountryPtr country = _selectedCountry;
    RegionTroops::Remove(*region);
    RegionTypes::Remove(*region);
    for (const auto& building : region->Buildings()) building->SetLevel(0);
    for (auto* panel : _regionUpgradePanels) panel->Hide();
    if (!_countryHandler || !country) return;
    const std::string countryKey = country->Key(), regionKey = region->Key();
    // Selecting again after the type is gone takes RegionSelected past its type check, so an own
    // region is offered the type panel once more.
    _countryHandler->Deselect();
    _countryHandler->SelectCountryAndRegion(countryKey, regionKey);
}

void RegionTypeSelector::Reflect(Engine::TypeBuilder<RegionTypeSelector>& t) { t.Field("_regionTypes", &RegionTypeSelector::_regionTypes); }

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::RegionTypeSelector, "TQ.Gameplay.Controllers.RegionTypeSelector", IEntityComponentInit);
