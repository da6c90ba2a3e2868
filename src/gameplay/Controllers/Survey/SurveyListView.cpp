/*
 * Keeps two maps of display rows, one for the player's regions and one for explored regions
 * elsewhere, and hands one of them to the list panel. Initialize finds the services and
 * subscribes; PlayerCountrySelected fills both maps once the player's country is known. After
 * that, region events and changes of the player's country go through RegionChanged, which moves or
 * rebuilds single rows. Rows are snapshots, so a change shows up only after its row is rebuilt and
 * Show passes the map on. Taps on the panel come back as region keys and are turned into a
 * selection and a zoom.
 */
#include "gameplay/Controllers/Survey/SurveyListView.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "engine/ui/Button.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Survey/SurveySystem.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "gameplay/Services/ScreensServices.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

void InspectionListView::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) {
        _inspectionListPanel = ui->GetElementByType<Services::IInspectionListPanel>();
        // The top bar's list button opens the list.
        if (auto* top = ui->GetElementByType<Services::ITopPanel>())
            if (auto* button = top->InspectionListButton(); button && _listButton.Get() != button) {
                _listButton = button;
                // The button may outlive this view, so its callback holds a weak reference and
                // does nothing once the view is gone.
                Engine::WeakRef<InspectionListView> self(this);
                button->onClick += [self] {
                    if (auto* view = self.Get()) view->Show();
                };
            }
    }
    // Emptied before the subscriptions and the catch-up call below, which fill the maps again.
    _inspectionData.clear();
    _playerData.clear();
    _mode = 0;
    _planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    _cameraAnimation = Services::FindNeighbour<Services::ICameraAnimationComponent>(systems);
    _planetCamera = Services::FindNeighbour<Services::IPlanetCameraController>(systems);
    _countryHandler = TQ::Gameplay::Planet::CountryHandler::From(systems);
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _inspectionSystem);
    if (_inspectionListPanel) {
        _inspectionListPanel->OnElementSelected() += [this](const std::string& c, const std::string& r) { ElementSelected(c, r); };
        _inspectionListPanel->OnInspectRandomClicked() += [this] { InspectRandom(); };
        _inspectionListPanel->SetupModeButtons([this] { SetPlayerMode(); }, [this] { SetInspectionMode(); });
    }
    if (_inspectionSystem) _inspectionSystem->OnRegionInspected() += [this](auto c, auto r) { RegionChanged(c, r); };
    if (_countryHandler) {
        _countryHandler->OnRegionStatusChanged += [this](auto c, auto r) { RegionChanged(c, r); };
        _countryHandler->OnRegionTerritoryChanged += [this](auto c, auto r) { RegionChanged(c, r); };
    }
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _playerCountryHandler);
    if (_playerCountryHandler) {
        _playerCountryHandler->OnPlayerCountrySelected() += [this](const CountryPtr& c) { PlayerCountrySelected(c); };
        // A saved game set its country up earlier in the boot, before this host subscribed.
        if (auto player = _playerCountryHandler->PlayerCountry()) PlayerCountrySelected(player);
    }
}

void InspectionListView::PlayerCountrySelected(const CountryPtr& country) {
    // The first country stays for good; later calls return here, so the maps aren't refilled and
    // OnChanged isn't subscribed again.
    if (!country || _playerCountry) return;
    _playerCountry = country;
    // The player's rows go in first, because the loop below uses them to leave the player's own
    // regions out of the other list.
    for (const auto& region : country->Regions()) _playerData[region->Key()] = Row(*country, *region);
    if (_countryHandler)
        for (const auto& other : _countryHandler->Countries())
            for (const auto& region : other->Regions())
                if (region->Explored() && !_playerData.count(region->Key()) && !_inspectionData.count(region->Key()))
                    _inspectionData[region->Key()] = Row(*other, *region);
    if (_inspectionListPanel) _inspectionListPanel->Initialize();
    RefreshPlayerRegions();
    // One change notice rebuilds all the player's rows, since it doesn't say which region changed.
    country->OnChanged() += [this](TQ::Gameplay::Base::IChangeNotifier&) { RefreshPlayerRegions(); };
}

void InspectionListView::RefreshPlayerRegions() {
    if (!_playerCountry) return;
    // A copy: a refresh may move rows, never regions, but the list is the country's own.
    const auto regions = _playerCountry->Regions();
    // This only adds or rewrites rows. The row of a lost region goes when RegionChanged is called
    // with the new owner.
    for (const auto& region : regions) RegionChanged(_playerCountry, region);
}

// The start lists explored regions only, and a later change keeps it so; the player's rows
// follow their regions, and a region the player loses leaves the player's list.
void InspectionListView::RegionChanged(const CountryPtr& country, const RegionPtr& region) {
    if (!region || !country) return;
    const std::string& key = region->Key();
    // Comparing countries isn't enough: the player's country must also still hold the region.
    const bool own = _playerCountry && country == _playerCountry && country->GetRegion(key);
    if (own) {
        // A conquered region leaves the other list in the same step, so it isn't shown in both.
        _inspectionData.erase(key);
        _playerData[key] = Row(*country, *region);
        return;
    }
    // When another country takes an explored region, its row leaves the player's map here and the
    // next line files it under the new owner's flag. An unexplored one is only dropped, unless it
    // was listed already.
    if (country->GetRegion(key)) _playerData.erase(key);
    if (region->Explored() || _inspectionData.count(key)) _inspectionData[key] = Row(*country, *region);
}

Services::InspectionData InspectionListView::Row(ICountry& country, IRegion& region) const {
    Services::InspectionData row;
    row.CountryFlag = country.LoadFlag();
    // Regions without a name of their own show their country's name.
    row.RegionName = region.Name().empty() ? country.Name() : region.Name();
    row.RegionKey = region.Key();
    row.CountryKey = country.Key();
    float power = 0.0f;
    if (_countryHandler) {
        const UnitLoader& units = _countryHandler->Units();
        power = units.GetArmyPower(region);
        const auto& table = units.BuildingsDictionary();
        for (const auto& building : region.Buildings()) {
            // Empty building slots and buildings missing from the dictionary add no icon; the rest
            // append their glyphs to one string.
            if (!building) continue;
            auto it = table.find(building->Key());
            if (it != table.end() && it->second) row.BuildingsData += it->second->GlyphSprite();
        }
    }
    row.ArmyData = Engine::Format::Apply("{0:0} {1}", power, _powerSprite);
    // The cast drops the fraction, so a power of 12.7 gives a strength of 12. Without a country
    // handler the power is 0.
    row.Strength = int(power);
    return row;
}

// The panel gets its rows only here, in region key order because the source is a std::map. Changes
// made while the list is open therefore wait for the next call.
void InspectionListView::Show() {
    if (!_inspectionListPanel) return;
    const Rows& source = _mode == 0 ? _playerData : _inspectionData;
    std::vector<Services::InspectionData> rows;
    rows.reserve(source.size());
    for (const auto& [key, row] : source) rows.push_back(row);
    _inspectionListPanel->UpdateData(rows);
    _inspectionListPanel->Show();
}

void InspectionListView::SetPlayerMode() {
    // The mode is set before Show, which picks the map by it, and it persists, so the top bar's
    // button reopens the list last used.
    _mode = 0;
    Show();
}

void InspectionListView::SetInspectionMode() {
    _mode = 1;
    Show();
}

void InspectionListView::ElementSelected(const std::string& countryKey, const std::string& regionKey) {
    // Switched on before the selection, so whatever reacts to the selection already finds it set.
    // Each service is checked separately, and a missing one skips only its own step.
    if (_planetCamera) _planetCamera->SetSkipOffset(true);
    if (_countryHandler) _countryHandler->SelectCountryAndRegion(countryKey, regionKey);
    if (_cameraAnimation) _cameraAnimation->Zoom(_inspectionZoom, nullptr, 0.0f);
}

void InspectionListView::InspectRandom() {
    // The list closes even when no weak region is found, since SelectRandomWeakRegion then returns
    // without a selection.
    if (_inspectionListPanel) _inspectionListPanel->Hide();
    if (_inspectionSystem) _inspectionSystem->SelectRandomWeakRegion();
}

void InspectionListView::Reflect(Engine::TypeBuilder<InspectionListView>& t) {
    t.Field("_inspectionZoom", &InspectionListView::_inspectionZoom).Field("_powerSprite", &InspectionListView::_powerSprite);
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::InspectionListView, "TQ.Gameplay.Controllers.InspectionListView", IEntityComponentInit);
