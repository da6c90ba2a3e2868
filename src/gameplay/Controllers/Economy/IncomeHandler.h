#pragma once
// The player's income: soft currency per tick as a big number, recomputed at every change
// of the player's country and paid into the wallet at every tick. Regions under attack earn
// nothing; the balance curve "incomemult" and the multiplier (the income boost) scale it.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/TickableEntity.h"
#include "framework/Economy/Base/BigNumber.h"
#include "world/Countries/ICountry.h"
#include "world/Units/GenerationBuildingData.h"

namespace TQ::Gameplay::Controllers {

class PlayerCountryHandler;

class IncomeHandler : public TickableEntity, public IEntityComponentInit {
public:
    using BigNumber = TQ::Gameplay::Base::BigNumber;
    using CountryPtr = std::shared_ptr<ICountry>;

    // Queries
    const BigNumber& Income() const { return _income; }
    float IncomeMultiplier() const { return incomeMultiplier; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void SetIncome(const BigNumber& income) { _income = income; }
    void UpdateIncome(const CountryPtr& country);
    // Used as given (no lower bound), then the income is recomputed.
    void SetIncomeMultiplier(float multiplier, const CountryPtr& country);

    // After every recomputation, with the new income.
    Engine::Event<const BigNumber&> OnIncomeChanged;

    static void Reflect(Engine::TypeBuilder<IncomeHandler>& t);

protected:
    float TickTime() override { return tickDelay; }
    void Tick() override;

private:
    void PlayerCountrySelected(const CountryPtr& country);

    float tickDelay = 1.0f;
    float incomeMultiplier = 1.0f;
    BigNumber _income;
    PlayerCountryHandler* playerCountryHandler = nullptr;
    std::vector<std::shared_ptr<GenerationBuildingData>> buildingDatas;
    // The first asset of each key in buildingDatas.
    std::unordered_map<std::string, const GenerationBuildingData*> _byKey;
};

}  // namespace TQ::Gameplay::Controllers
