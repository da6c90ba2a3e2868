#pragma once
// Unrest bought in enemy regions. The attack panel's rebel button buys progress in steps;
// the progress lives in the region's saved Rebellion record. Every tick each rebelling
// region loses a random number of units from a random troop entry while its progress
// decays by 0.01; at 0 the rebellion ends.
#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/TickableEntity.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/Economy/Currency/ResourceType.h"
#include "world/Countries/ICountry.h"

namespace TQ::Gameplay::Planet {
class CountryHandler;
}
namespace TQ::Gameplay::Services {
class IAttackPanel;
}

namespace TQ::Gameplay::Controllers {

class PlayerCountryHandler;

class RebellionHandler : public TickableEntity, public IEntityComponentInit {
public:
    using CountryPtr = std::shared_ptr<ICountry>;
    using RegionPtr = std::shared_ptr<IRegion>;
    using RegionEvent = Engine::Event<const CountryPtr&, const RegionPtr&>;
    using RegionCallback = std::function<void(const CountryPtr&, const RegionPtr&)>;
    using ChangedCallback = std::function<void(const CountryPtr&, const RegionPtr&, const std::shared_ptr<RebellionData>&)>;
    using Rebellions = std::vector<std::pair<std::string, std::shared_ptr<RebellionData>>>;

    // Queries
    // The running rebellions by region key, in the order they started.
    const Rebellions& CurrentRebellions() const { return _currentRebellionsData; }
    // True while the rebellions saved with the regions are announced at start.
    bool RestoringSaved() const { return _restoring; }
    float TickTime() override { return _rebellionTickTime; }
    // The price of the next purchase at the given progress.
    TQ::Gameplay::Base::BigNumber GetRebellionPrice(float progress) const;
    TQ::Gameplay::Currency::ResourceType Currency() const { return _costType; }

    // Changes
    void Initialize(EntitySystem& system) override;
    // The rebel button: one purchase for the selected region.
    void StartRebellion();
    void StartRebellion(const CountryPtr& country, const RegionPtr& region);
    void UpdateRebellionPanel();
    void RegionSelected(const CountryPtr& country, const RegionPtr& region);
    void RegionDeselected();
    void Tick() override;
    // Tests and authoring.
    void SetAmountRemoveRange(int from, int toExclusive) { _amountRemoveRange = {from, toExclusive}; }
    void SetCost(TQ::Gameplay::Currency::ResourceType type, TQ::Gameplay::Base::BigNumber price) {
        _costType = type;
        _costValue = std::move(price);
    }

    // Events
    void SubscribeToRebellionStart(RegionCallback callback) { OnRebellionStarted.Add(std::move(callback)); }
    void SubscribeToRebellionFull(RegionCallback callback) { OnRebellionFulled.Add(std::move(callback)); }
    void SubscribeToRebellionComplete(RegionCallback callback) { OnRebellionCompleted.Add(std::move(callback)); }
    void SubscribeToRebellionChanged(ChangedCallback callback) { OnRebellionChanged.Add(std::move(callback)); }
    Engine::Event<const CountryPtr&, const RegionPtr&, const std::shared_ptr<RebellionData>&> OnRebellionChanged;
    // Also raised for every rebellion restored from the save at start (RestoringSaved).
    RegionEvent OnRebellionStarted;
    RegionEvent OnRebellionCompleted;
    RegionEvent OnRebellionFulled;

    static void Reflect(Engine::TypeBuilder<RebellionHandler>& t);

private:
    static std::shared_ptr<RebellionData> RecordOf(const IRegion& region);
    bool Running(const std::string& key) const;

    float _rebellionTickTime = 1.0f;
    float _percentsByPurchase = 0.1f;
    glm::ivec2 _amountRemoveRange{0, 0};
    TQ::Gameplay::Currency::ResourceType _costType = TQ::Gameplay::Currency::ResourceType::Soft;
    TQ::Gameplay::Base::BigNumber _costValue;
    CountryPtr _selectedCountry;
    RegionPtr _selectedRegion;
    PlayerCountryHandler* _playerCountryHandler = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    Rebellions _currentRebellionsData;
    std::vector<std::string> _rebellionsToRemove;
    TQ::Gameplay::Services::IAttackPanel* _attackPanel = nullptr;
    bool _restoring = false;
};

}  // namespace TQ::Gameplay::Controllers
