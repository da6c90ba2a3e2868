/*
 * Binds each gameplay code to the analytics name sent for it, a buffer flag and a payload builder.
 * A concrete class here passes its two codes and the flag to the AnalyticEvent constructor and
 * adds only its own GetEventData; the base answers the other queries from the stored values.
 * BaseAnalyticEntity reads the gameplay code while it fills its map, and when that code is raised
 * it calls GetEventData, then AnalyticEventCode and SendEventBuffers. The concrete classes add no
 * fields, so what differs between two sends reaches GetEventData through its arguments and the
 * systems handler.
 */
#pragma once
// The analytics events the mapper can send, one small component each. "L" below is the common
// tail: "level_number" (fights won + 1), "level_count" (fights fought + 1) and "income" (the
// player's income per second as shown).
#include "engine/core/TypeRegistry.h"
#include "services/Analytics/Mapping/IAnalyticEventComponent.h"

namespace TQ::SDK {

// Stays abstract: GetEventData is left to the subclasses, so a new event without it fails to
// compile once it is instantiated. A new event also needs a gameplay code that no other component
// of the same host uses, because the mapper keeps the first claim on a code and only logs the
// second.
class AnalyticEvent : public Engine::Object, public IAnalyticEventComponent {
public:
    // The pointers are kept, not the text, so pass string literals or other storage that outlives
    // the component. Both codes have the same type: swapping them still compiles, but the event
    // then listens for the wrong code.
    AnalyticEvent(const char* gamePlayCode, const char* analyticCode, bool sendBuffers)
        : _gamePlayCode(gamePlayCode), _analyticCode(analyticCode), _sendBuffers(sendBuffers) {}
    bool SendEventBuffers() const override { return _sendBuffers; }
    // The mapper copies this into its map key during Initialize; a code that changed later would
    // not be found under its new value.
    std::string GamePlayEventCode() const override { return _gamePlayCode; }
    std::string AnalyticEventCode() const override { return _analyticCode; }

    // The common tail, appended to `data`.
    static void AddLevel(AnalyticData& data, SystemHandler* systems);
    // Static like AddLevel and handed the same handler, which the interface allows to be null
    // outside a booted scene.
    static int PlayerLevel(SystemHandler* systems);
    static int PlayerFightsCount(SystemHandler* systems);

private:
    // Neither code may be null, since the getters build a std::string from the pointer.
    const char* _gamePlayCode;
    const char* _analyticCode;
    bool _sendBuffers;
};

class ArmyUpgradeEvent : public TQ::SDK::AnalyticEvent {
public:
    ArmyUpgradeEvent() : AnalyticEvent("army_upgrade", "army_upgrade", true) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class BuildingUpgradeEvent : public TQ::SDK::AnalyticEvent {
public:
    BuildingUpgradeEvent() : AnalyticEvent("building_upgrade", "building_upgrade", true) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class BuildingMaxUpgradeEvent : public TQ::SDK::AnalyticEvent {
public:
    // The code is the plural "buildings_max", unlike "building_upgrade" above. The lookup is exact
    // and case-sensitive, so a source has to raise this very spelling.
    BuildingMaxUpgradeEvent() : AnalyticEvent("buildings_max", "buildings_max", true) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class CapitalArmyUpgradeEvent : public TQ::SDK::AnalyticEvent {
public:
    // The words of the code stand in another order than in the class name; search for
    // "army_capital_upgrade" to find what raises it.
    CapitalArmyUpgradeEvent() : AnalyticEvent("army_capital_upgrade", "army_capital_upgrade", true) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class CurrencyConvertEvent : public TQ::SDK::AnalyticEvent {
public:
    CurrencyConvertEvent() : AnalyticEvent("currency_convert", "currency_convert", true) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class LevelStartEvent : public TQ::SDK::AnalyticEvent {
public:
    // Listens for "player_fight_start" but sends "level_start". It is the one event inside this
    // namespace that passes false, so no buffer send is requested with it.
    LevelStartEvent() : AnalyticEvent("player_fight_start", "level_start", false) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class LevelFinishEvent : public TQ::SDK::AnalyticEvent {
public:
    // "player_fight" is also the beginning of "player_fight_start", but codes are compared whole,
    // so raising one does not trigger the other. This one goes out as "level_finish" with the
    // buffer flag set.
    LevelFinishEvent() : AnalyticEvent("player_fight", "level_finish", true) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class MissionClaimEvent : public TQ::SDK::AnalyticEvent {
public:
    // The mapper's handler for DailyMissionsControll raises the literal "mission" with the
    // mission's name as the only argument, a std::string at index 0. Change the code here and in
    // that handler together, or collected missions are dropped without a log line.
    MissionClaimEvent() : AnalyticEvent("mission", "mission_complete", true) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class NukeUseEvent : public TQ::SDK::AnalyticEvent {
public:
    // Raised as "nuke", sent as "nuke_use".
    NukeUseEvent() : AnalyticEvent("nuke", "nuke_use", true) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class PlayerCountryApproveEvent : public TQ::SDK::AnalyticEvent {
public:
    PlayerCountryApproveEvent() : AnalyticEvent("country_approve", "country_approve", true) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class RebellionStartEvent : public TQ::SDK::AnalyticEvent {
public:
    RebellionStartEvent() : AnalyticEvent("rebellion_start", "rebellion_start", true) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class ShootDownPlane : public TQ::SDK::AnalyticEvent {
public:
    ShootDownPlane() : AnalyticEvent("shoot_down_plane", "shoot_down_plane", true) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class SkinPurchaseEvent : public TQ::SDK::AnalyticEvent {
public:
    // The skin shop's values arrive as strings that the mapper wraps one by one, so by that route
    // each argument holds a std::string.
    SkinPurchaseEvent() : AnalyticEvent("skin_unlock", "skin_unlock", true) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class TutorialStepEvent : public TQ::SDK::AnalyticEvent {
public:
    // Answers "tutorial_step" and sends the shorter "tutorial". The mapper forwards a
    // TutorialSystem's values untouched, so their order and types are set by the tutorial side.
    TutorialStepEvent() : AnalyticEvent("tutorial_step", "tutorial", true) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

}  // namespace TQ::SDK

// From here on the classes are in the global namespace, so code that names them must not write
// TQ::SDK in front. They also pass false, so sending one does not request that the buffer go out.
class ChainOfferOpenedEvent : public TQ::SDK::AnalyticEvent {
public:
    ChainOfferOpenedEvent() : AnalyticEvent("chain_offer_opened", "chain_offer_opened", false) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class ChainOfferClaimedEvent : public TQ::SDK::AnalyticEvent {
public:
    ChainOfferClaimedEvent() : AnalyticEvent("chain_offer_claimed", "chain_offer_claimed", false) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class OfflineIncomeOfferOpenedEvent : public TQ::SDK::AnalyticEvent {
public:
    OfflineIncomeOfferOpenedEvent() : AnalyticEvent("offline_income_offer_opened", "offline_income_offer_opened", false) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class OfflineIncomeOfferClaimedEvent : public TQ::SDK::AnalyticEvent {
public:
    OfflineIncomeOfferClaimedEvent() : AnalyticEvent("offline_income_offer_claimed", "offline_income_offer_claimed", false) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class RewardsChainOfferOpenedEvent : public TQ::SDK::AnalyticEvent {
public:
    RewardsChainOfferOpenedEvent() : AnalyticEvent("rewards_chain_offer_opened", "rewards_chain_offer_opened", false) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class RewardsChainOfferClaimedEvent : public TQ::SDK::AnalyticEvent {
public:
    RewardsChainOfferClaimedEvent() : AnalyticEvent("rewards_chain_offer_claimed", "rewards_chain_offer_claimed", false) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class SpinOfferRewardEvent : public TQ::SDK::AnalyticEvent {
public:
    SpinOfferRewardEvent() : AnalyticEvent("spin_offer", "spin_offer", false) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class ResetSaveEvent : public TQ::SDK::AnalyticEvent {
public:
    ResetSaveEvent() : AnalyticEvent("reset_save", "reset_save", false) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class ResetSaveFromOfferEvent : public TQ::SDK::AnalyticEvent {
public:
    // Independent of "reset_save": raising this code sends this event alone.
    ResetSaveFromOfferEvent() : AnalyticEvent("reset_save_from_offer", "reset_save_from_offer", false) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};

class RejectSaveResetEvent : public TQ::SDK::AnalyticEvent {
public:
    RejectSaveResetEvent() : AnalyticEvent("reject_save_reset", "reject_save_reset", false) {}
    TQ::SDK::AnalyticData GetEventData(const TQ::SDK::AnalyticArgs& gamePlayArgs, SystemHandler* systems) const override;
};
