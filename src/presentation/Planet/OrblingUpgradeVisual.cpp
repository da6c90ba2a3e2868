/*
 * Puts a pool of upgrade markers on the player's orblings and deals them out anew whenever the
 * wallet reports a change. Init fills the pool, borrows the orbling tables from OrblingHandler and
 * subscribes to the wallet, the country selection and the territory events. Those events keep the
 * player's country and region list current, and UpdateBalls reads both together with the active
 * chunks. Markers are not tied to a region: each pass may move one to another orbling.
 */
#include "presentation/Planet/OrblingUpgradeVisual.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "gameplay/Controllers/Economy/UpgradeHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/WorldUpgradeIconServices.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "world/Countries/IRegion.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetChunkSystem.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Services/PlanetPresentationServices.h"

namespace TQ::Gameplay::Planet {

namespace {

// A missing table and an unknown key both give null, so callers need a single check.
SphereObject* Find(const OrblingHandler::OrblingTable* table, const std::string& key) {
    if (!table) return nullptr;
    auto it = table->find(key);
    return it == table->end() ? nullptr : it->second;
}

}  // namespace

void OrblingUpgradeVisual::Init(PlanetSystem& planet) {
    _panels.clear();
    OrblingHandler* handler = nullptr;
    if (planet.TryGetEntityComponent(handler) && handler) {
        // Only pointers to the handler's own maps are kept, so orblings it adds later are seen
        // here, and the handler must outlive this component's use of them.
        _regionBalls = &handler->SmallOrblings();
        _capitalBalls = &handler->CapitalOrblings();
    }
    _parent = planet.gameObject();
    if (auto tpl = _template.Get(); tpl && _parent) {
        Engine::Runtime& runtime = _parent->runtime();
        // Slot 0 is reserved for the capital and the rest serve regions: with the default count of
        // 10, at most nine region orblings carry a marker.
        for (int i = 0; i < _maxCount; ++i) {
            Engine::GameObject* object = runtime.Instantiate(*tpl, nullptr);
            // A failed instantiation leaves a shorter pool, which UpdateBalls copes with because
            // it goes by the pool's size and not by _maxCount.
            if (!object) break;
            object->SetName(UPGRADE_PANEL_NAME);
            object->SetActive(false);
            _panels.push_back({object, object->GetComponent<Services::IWorldUpgradeIcon>()});
        }
    }
    planet.TryGetEntityComponent(_chunkSystem);
    _playerRegions.clear();
    if (auto* wallet = Currency::Wallet::Instance()) {
        _wallet = wallet;
        // The listener id is kept because the lambda captures this and Disable has to remove it.
        _walletListener = wallet->OnDataChanged += [this](Currency::Wallet&) { UpdateBalls(); };
    }
    SystemHandler* systems = planet.Systems();
    _upgradeHandler = Services::FindNeighbour<Controllers::UpgradeHandler>(systems);
    _gameStateHandler = Services::FindNeighbour<GameStates::GameStateHandler>(systems);
    if (systems) {
        auto selections = SystemHandlerExtension::GetEntitiesOfType<IPlayerCountrySelection>(*systems);
        if (!selections.empty())
            selections.front()->OnPlayerCountrySelected() += [this](const std::shared_ptr<ICountry>& c) { PlayerCountrySelected(c); };
    }
    // A conquest announces the loser's whole territory: a region the player lost leaves the list.
    CountryHandler* countries = nullptr;
    if (planet.TryGetEntityComponent(countries) && countries)
        countries->OnRegionTerritoryChanged += [this](const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>&) {
            // The region argument is ignored, since PlayerCountryChanged compares the whole list
            // anyway.
            if (country && country == _playerCountry) PlayerCountryChanged();
        };
}

// Undoes the wallet and country subscriptions. The wallet is held weakly, so one that was
// destroyed earlier is skipped.
void OrblingUpgradeVisual::Disable(PlanetSystem&) {
    if (auto* wallet = _wallet.Get()) wallet->OnDataChanged.Remove(_walletListener);
    _wallet.Reset();
    if (_playerCountry) _playerCountry->OnChanged().Remove(_countryListener);
}

void OrblingUpgradeVisual::PlayerCountrySelected(const std::shared_ptr<ICountry>& country) {
    // The old country must be released before _playerCountry is overwritten, as the listener id is
    // only valid together with the country that issued it.
    if (_playerCountry) _playerCountry->OnChanged().Remove(_countryListener);
    _playerCountry = country;
    if (!country) return;
    _countryListener = country->OnChanged() += [this](Base::IChangeNotifier&) { PlayerCountryChanged(); };
}

// Works in two passes, dropping lost regions and then adding new ones. With a and b listed and a
// country that now holds b and c, a is erased, b stays as it is because emplace skips existing
// keys, and c is added.
void OrblingUpgradeVisual::PlayerCountryChanged() {
    if (!_playerCountry) return;
    const auto& regions = _playerCountry->Regions();
    for (auto it = _playerRegions.begin(); it != _playerRegions.end();)
        it = _playerCountry->GetRegion(it->first) ? std::next(it) : _playerRegions.erase(it);
    for (const auto& region : regions)
        if (region) _playerRegions.emplace(region->Key(), region);
}

// Returns null when the marker's object is gone. The local transform is reset on each call,
// because the marker may come from another orbling; as a child with scale one it then grows and
// shrinks with its new parent.
Engine::GameObject* OrblingUpgradeVisual::Place(Marker& marker, SphereObject* orbling) const {
    Engine::GameObject* object = marker.object.Get();
    if (!object) return nullptr;
    // On the orbling's visible part, so the marker stands where the flag or body does rather
    // than on the ground, where the planet's surface would cover it.
    Engine::GameObject* anchor = orbling->ChildObject.Get();
    object->SetParent(anchor ? anchor : orbling->gameObject(), false);
    Engine::Transform& t = object->transform();
    t.SetLocalScale(glm::vec3(1.0f));
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return object;
}

// Without a wallet or an upgrade handler the answer is no, so a marker can still show its status
// icon but no upgrade sign.
bool OrblingUpgradeVisual::CanUpgrade(const IRegion& region) const {
    auto* wallet = _wallet.Get();
    if (!wallet || !_upgradeHandler) return false;
    return wallet->IsEnough(Currency::ResourceType::Soft, _upgradeHandler->GetMinCost(region));
}

// An index beyond the authored list gives a null sprite: with one sprite set, Status(1) is null.
Engine::SpritePtr OrblingUpgradeVisual::Status(size_t index) const {
    return index < _statusSprites.size() ? _statusSprites[index] : nullptr;
}

void OrblingUpgradeVisual::UpdateBalls() {
    // All markers are hidden first, so each early return below leaves none showing.
    for (auto& marker : _panels)
        if (auto* o = marker.object.Get()) o->SetActive(false);
    if (!_playerCountry) return;
    if (_gameStateHandler && _gameStateHandler->CurrentState() == _exceptionGameState) return;
    if (_panels.empty()) return;
    if (auto* capital = Find(_capitalBalls, _playerCountry->Key())) {
        Marker& marker = _panels[0];
        auto capitalRegion = _playerCountry->Capital();
        if (Engine::GameObject* object = Place(marker, capital); object && marker.icon) {
            object->SetActive(true);
            // A country without a capital region still gets the marker, with the upgrade sign off.
            marker.icon->SetActiveUpgrade(capitalRegion && CanUpgrade(*capitalRegion));
            marker.icon->SetIcon(Status(1));
        }
    }
    if (!_chunkSystem) return;
    // Starts at 1 even when no capital orbling was found, so regions never take the capital's
    // slot.
    size_t index = 1;
    for (auto* chunk : _chunkSystem->ActiveChunks()) {
        // When the pool runs out, the remaining chunks go unmarked; the order of the active chunks
        // decides who gets one.
        if (index >= _panels.size()) break;
        if (!chunk->Border) continue;
        const std::string& key = chunk->Border->Key();
        auto* ball = Find(_regionBalls, key);
        auto region = _playerRegions.find(key);
        if (!ball || region == _playerRegions.end()) continue;
        // The slot is used up before Place is tried, so a marker whose object was destroyed is
        // passed over and the region goes without one in this pass.
        Marker& marker = _panels[index++];
        if (!Place(marker, ball) || !marker.icon) continue;
        marker.icon->SetActiveUpgrade(CanUpgrade(*region->second));
        // Setting the icon shows the marker: a region without a type keeps it hidden.
        if (RegionTypes::IsEconomic(*region->second))
            marker.icon->SetIcon(Status(0));
        else if (RegionTypes::IsFactory(*region->second))
            marker.icon->SetIcon(Status(1));
    }
}

void OrblingUpgradeVisual::Reflect(Engine::TypeBuilder<OrblingUpgradeVisual>& t) {
    t.Field("_statusSprites", &OrblingUpgradeVisual::_statusSprites)
        .Field("_template", &OrblingUpgradeVisual::_template)
        .Field("_maxCount", &OrblingUpgradeVisual::_maxCount)
        .Field("_exceptionGameState", &OrblingUpgradeVisual::_exceptionGameState);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::OrblingUpgradeVisual, "TQ.Gameplay.Planet.OrblingUpgradeVisual",
            TQ::Gameplay::Planet::IPlanetComponentInit, TQ::Gameplay::Planet::IPlanetComponentDisable);
