#pragma once
// What the two boosters share: a boost button on an upgrade panel asks the ad broker for a
// rewarded ad; the reward applies the factor for _coolDownTime seconds from a saved time
// stamp, which is also the wait before the next boost. A boost still running after a restart
// is applied again at the first region selection. The stamp is a wall-clock instant, so
// setting the device clock moves the window.
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "framework/SaveSystem/SaveLoad/ISaveSubject.h"
#include "framework/SaveSystem/SaveLoad/SaveData.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "world/Countries/ICountry.h"

namespace Engine {
class Component;
}
class SystemHandler;

namespace TQ::Gameplay::Controllers {

class PlayerCountryHandler;

class Booster : public Engine::Object,
                public IEntityComponentInit,
                public IEntityComponentUpdate,
                public SaveLoad::SaveSubjectEvents,
                public TQ::SDK::IRewardADRequestable {
public:
    using RegionPtr = std::shared_ptr<IRegion>;
    using CountryPtr = std::shared_ptr<ICountry>;

    // Queries
    std::string Key() const override { return SaveKey(); }
    int Slot() const override { return 0; }
    bool Active() const override { return true; }
    const Engine::TimePoint& TimeStamp() const { return _timeStamp; }
    // The factor in force: the boost factor while boosting, 1 after a boost ended, 0 before any.
    float Multiplier() const { return _currentMultiplier; }
    bool Used() const { return _used; }
    // Seconds until the last boost ends (time stamp + cool-down - now); negative once it has.
    double IncomeETA() const;
    // More than the cool-down has passed since the time stamp.
    bool CanBoost() const;
    // "hh:mm:ss" of IncomeETA's hours, minutes and seconds components.
    std::string TimerText() const;
    float CoolDownTime() const { return _coolDownTime; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    // A different value is stored and announced through OnDataChanged.
    void SetTimeStamp(const Engine::TimePoint& stamp);
    void Load(const SaveLoad::SaveData& data) override;
    SaveLoad::SaveData GetData() override;

    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }

protected:
    virtual float Factor() const = 0;
    virtual std::string SaveKey() const = 0;
    virtual const char* Placement() const = 0;
    // Takes the target handler and wires the panel's boost button to the boost operation.
    virtual void Connect(EntitySystem& system, SystemHandler* systems) = 0;
    virtual void ApplyFactor(float factor) = 0;
    virtual void RefreshButton(const std::string& time, bool interactable) = 0;
    // The panel carrying the boost button, as a scene component; null without one.
    virtual Engine::Component* PanelComponent() const = 0;

    // The boost button's action.
    void AskForBoost();
    const PlayerCountryHandler* PlayerCountries() const { return _playerCountryHandler; }

    float _coolDownTime = 300.0f;

private:
    void RegionSelected(const RegionPtr& region);
    void Reward();
    void Refresh();
    bool PanelShown() const;

    PlayerCountryHandler* _playerCountryHandler = nullptr;
    RegionPtr _selectedRegion;
    bool _used = false;
    float _currentMultiplier = 0.0f;
    Engine::TimePoint _timeStamp{};
    RewardADRequestEvent _onRewardADRequest;
};

}  // namespace TQ::Gameplay::Controllers
