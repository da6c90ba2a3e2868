/*
 * Sells rebellion progress for regions, then wears it down tick by tick. StartRebellion charges
 * the wallet, raises the progress in the region's record and lists the region in
 * _currentRebellionsData. Tick walks that list, thins troops, lowers progress and ends what
 * reaches 0. The list and the region's metadata have to refer to the same record, since purchases
 * go through the region and decay goes through the list. Initialize has to run first: it finds the
 * panel and the country handlers, and rebuilds the list from records already on the regions.
 */
#include "gameplay/Controllers/RebellionHandler.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Base/BalanceMaster.h"
#include "framework/Economy/Currency/Resource.h"
#include "framework/Economy/Currency/ResourceValue.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Economy/BalancePoint.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/ScreensServices.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/CountryHandler.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

using TQ::Gameplay::Base::BalanceMaster;
using TQ::Gameplay::Base::BigNumber;
using TQ::Gameplay::Currency::Wallet;
using TQ::Gameplay::Planet::CountryHandler;

namespace {
constexpr float DecayPerTick = 0.01f;
// Purchases that end above this raise OnRebellionFulled, and the panel offers another one only
// below it. The margin under 1 absorbs float rounding from summed steps.
constexpr float Full = 0.99f;
}  // namespace

// Null when the stored metadata is null or of another type; callers read that as progress 0.
std::shared_ptr<RebellionData> RebellionHandler::RecordOf(const IRegion& region) {
    return std::dynamic_pointer_cast<RebellionData>(region.GetMetaData(RegionMetaData::Rebellion));
}

// A linear search, because the list is a vector that keeps the order in which rebellions started.
bool RebellionHandler::Running(const std::string& key) const {
    return std::any_of(_currentRebellionsData.begin(), _currentRebellionsData.end(), [&](const auto& e) { return e.first == key; });
}

void RebellionHandler::Initialize(EntitySystem& system) {
    _currentRebellionsData.clear();
    _rebellionsToRemove.clear();
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) {
        _attackPanel = ui->GetElementByType<Services::IAttackPanel>();
        if (_attackPanel) _attackPanel->RegisterRebelCallback([this] { StartRebellion(); });
    }
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _playerCountryHandler);
    _countryHandler = CountryHandler::From(systems);
    if (!_countryHandler) return;
    _countryHandler->OnRegionSelected += [this](const CountryPtr& c, const RegionPtr& r, float) { RegionSelected(c, r); };
    _countryHandler->OnRegionDeselected += [this](const CountryPtr&, const RegionPtr&) { RegionDeselected(); };
    // Subscribers to OnRebellionStarted can read RestoringSaved during this loop to tell a
    // restored rebellion from a newly bought one.
    _restoring = true;
    for (const auto& country : _countryHandler->Countries())
        for (const auto& region : country->Regions()) {
            auto record = RecordOf(*region);
            if (!record) continue;
            _currentRebellionsData.emplace_back(region->Key(), record);
            OnRebellionStarted.Invoke(country, region);
        }
    _restoring = false;
}

// With a base cost of 100, a progress multiplier of 1.5 and a conquest multiplier of 2, the price
// is 100 * 1.5 * 2 * 2 = 600.
BigNumber RebellionHandler::GetRebellionPrice(float progress) const {
    CountryPtr player = _playerCountryHandler ? _playerCountryHandler->PlayerCountry() : nullptr;
    float x = BalancePoint(player.get(), _playerCountryHandler);
    float conquest = BalanceMaster::GetValue("costmult", x);
    // The conquest curve counts twice.
    return _costValue * BalanceMaster::GetValue("rebellionmult", progress) * conquest * conquest;
}

void RebellionHandler::StartRebellion() {
    if (!_selectedRegion) return;
    StartRebellion(_selectedCountry, _selectedRegion);
}

void RebellionHandler::StartRebellion(const CountryPtr& country, const RegionPtr& region) {
    if (!region) return;
    auto record = RecordOf(*region);
    float progress = record ? record->CurrentProgress : 0.0f;
    auto* wallet = Wallet::Instance();
    // The price depends on the progress before the purchase. A failed payment returns here, before
    // the record, the list or the events are touched.
    if (!wallet || !wallet->Spend(_costType, GetRebellionPrice(progress))) return;
    if (!record) record = std::make_shared<RebellionData>();
    // Capped at 1: with a step of 0.1, progress 0.35 becomes 0.45 and 0.95 becomes 1.
    record->CurrentProgress = std::min(progress + _percentsByPurchase, 1.0f);
    if (record->CurrentProgress > Full) OnRebellionFulled.Invoke(country, region);
    region->AddMetaData(RegionMetaData::Rebellion, record, false);
    // A region already listed keeps its entry and raises no second start event; only
    // OnRebellionChanged follows.
    if (!Running(region->Key())) {
        _currentRebellionsData.emplace_back(region->Key(), record);
        OnRebellionStarted.Invoke(country, region);
    }
    OnRebellionChanged.Invoke(country, region, record);
    UpdateRebellionPanel();
}

void RebellionHandler::UpdateRebellionPanel() {
    if (!_selectedRegion || !_attackPanel) return;
    auto record = RecordOf(*_selectedRegion);
    float progress = record ? record->CurrentProgress : 0.0f;
    BigNumber price = GetRebellionPrice(progress);
    auto* wallet = Wallet::Instance();
    _attackPanel->SetRebellionPurchaseAvailable(wallet && wallet->IsEnough(_costType, price) && progress < Full);
    std::string text = price.ToString();
    if (auto resource = TQ::Gameplay::Currency::Resource::GetResource(_costType)) text += resource->Icon();
    _attackPanel->UpdateRebelInfo(progress, text);
}

void RebellionHandler::RegionSelected(const CountryPtr& country, const RegionPtr& region) {
    // Until the player has a country, selections are ignored and the panel is left alone.
    if (!_playerCountryHandler || !_playerCountryHandler->PlayerCountry()) return;
    _selectedCountry = country;
    _selectedRegion = region;
    UpdateRebellionPanel();
}

void RebellionHandler::RegionDeselected() {
    _selectedCountry = nullptr;
    _selectedRegion = nullptr;
}

void RebellionHandler::Tick() {
    _rebellionsToRemove.clear();
    auto& random = Engine::Random::Global();
    for (const auto& [key, record] : _currentRebellionsData) {
        RegionPtr region = _countryHandler ? _countryHandler->GetRegionByKey(key) : nullptr;
        // Regions that can't be found or have no troop entries lose no units, but their progress
        // still decays below.
        if (auto troops = region ? RegionTroops::Of(*region) : nullptr; troops && !troops->Data.empty()) {
            auto& entry = troops->Data[size_t(random.Range(0, int(troops->Data.size())))];
            int removed = random.Range(_amountRemoveRange.x, _amountRemoveRange.y);
            // Stops at 0: an entry of 3 units that should lose 5 ends at 0 and stays in the list.
            entry.Amount = std::max(entry.Amount - float(removed), 0.0f);
        }
        record->CurrentProgress -= DecayPerTick;
        // Only noted here, because erasing from the vector inside this loop would invalidate its
        // iterators. From 0.1, progress lasts about ten ticks.
        if (record->CurrentProgress <= 0.0f) _rebellionsToRemove.push_back(key);
    }
    for (const auto& key : _rebellionsToRemove) {
        std::erase_if(_currentRebellionsData, [&](const auto& e) { return e.first == key; });
        RegionPtr region = _countryHandler ? _countryHandler->GetRegionByKey(key) : nullptr;
        // A key without a region still leaves the list, but there is no metadata to remove and no
        // completion to announce.
        if (!region) continue;
        // Looked up now, so the event carries the owner at the end of the rebellion, not the one
        // at its start.
        CountryPtr owner = _countryHandler->GetCountryByRegion(region);
        region->RemoveMetaData(RegionMetaData::Rebellion);
        OnRebellionCompleted.Invoke(owner, region);
    }
    // Decay changes both the progress and the price of the selected region, so the panel is
    // refreshed after each tick.
    UpdateRebellionPanel();
}

void RebellionHandler::Reflect(Engine::TypeBuilder<RebellionHandler>& t) {
    t.Field("_rebellionTickTime", &RebellionHandler::_rebellionTickTime)
        .Field("_percentsByPurchase", &RebellionHandler::_percentsByPurchase)
        .Custom([](RebellionHandler& h, const Engine::Json& fields) {
            // When the object is present, a missing x or y becomes 0; when it is absent, the range
            // stays as it was.
            if (auto it = fields.find("_amountRemoveRange"); it != fields.end() && it->is_object())
                h._amountRemoveRange = glm::ivec2(it->value("x", 0), it->value("y", 0));
            if (auto it = fields.find("_costMultiplier"); it != fields.end() && it->is_object()) {
                // One authored value supplies both the currency and the base cost.
                auto cost = it->get<TQ::Gameplay::Currency::ResourceValue>();
                h._costType = cost.GetResourceType();
                h._costValue = cost.Value();
            }
        });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::RebellionHandler, "TQ.Gameplay.Controllers.RebellionHandler", TickableEntity, IEntityComponentInit);
