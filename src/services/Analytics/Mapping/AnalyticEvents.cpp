/*
 * Builds the JSON payloads of gameplay events from untyped positional arguments and, for many of
 * them, from facts held by the running game systems. The AnalyticArgRead helpers turn a missing,
 * empty or unexpected argument into null, a substitute text or false instead of throwing. A
 * GetEventData method therefore relies on the argument order used by whoever raises the event: a
 * shifted index gives a wrong or null field and no error. The registrations at the end tie the
 * classes to their names in the type system.
 */
#include "services/Analytics/Mapping/AnalyticEvents.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"

namespace TQ::SDK {

namespace AnalyticArgRead {

namespace {
// An index past the end gives a null pointer, so an event may be raised with fewer arguments than
// its payload reads.
const std::any* At(const AnalyticArgs& args, size_t index) { return index < args.size() ? &args[index] : nullptr; }
}  // namespace

// The pointer form of any_cast returns null on a mismatch instead of throwing, so the types can be
// tried in turn. The match is exact and converts nothing: an unsigned or a short falls through to
// null, and a new argument type needs its own line here.
nlohmann::json Value(const AnalyticArgs& args, size_t index) {
    const std::any* a = At(args, index);
    if (!a || !a->has_value()) return nullptr;
    if (auto* v = std::any_cast<std::string>(a)) return *v;
    // A null character pointer has to be caught here, because building a JSON string from it is
    // undefined behaviour.
    if (auto* v = std::any_cast<const char*>(a)) return *v ? nlohmann::json(*v) : nlohmann::json(nullptr);
    if (auto* v = std::any_cast<int>(a)) return *v;
    // long and long long are separate types to std::any even where they have the same width, so
    // both are tried.
    if (auto* v = std::any_cast<long>(a)) return *v;
    if (auto* v = std::any_cast<long long>(a)) return *v;
    if (auto* v = std::any_cast<float>(a)) return *v;
    if (auto* v = std::any_cast<double>(a)) return *v;
    if (auto* v = std::any_cast<bool>(a)) return *v;
    if (auto* v = std::any_cast<Engine::Json>(a)) return *v;
    // Game objects are reduced to their key. The argument must hold a pointer to the interface
    // itself; a shared_ptr to a derived class does not match and gives null.
    if (auto* v = std::any_cast<std::shared_ptr<ICountry>>(a)) return *v ? nlohmann::json((*v)->Key()) : nlohmann::json(nullptr);
    if (auto* v = std::any_cast<std::shared_ptr<IRegion>>(a)) return *v ? nlohmann::json((*v)->Key()) : nlohmann::json(nullptr);
    return nullptr;
}

// Joins key and name, so key "r1" with name "North" gives "r1_North". A missing argument, another
// type or a null region gives "empty".
std::string RegionText(const AnalyticArgs& args, size_t index) {
    const std::any* a = At(args, index);
    auto* region = a ? std::any_cast<std::shared_ptr<IRegion>>(a) : nullptr;
    if (!region || !*region) return "empty";
    return (*region)->Key() + "_" + (*region)->Name();
}

// Falls back to an empty string where RegionText uses "empty", so the two differ in how a missing
// object looks in the payload.
std::string CountryKey(const AnalyticArgs& args, size_t index) {
    const std::any* a = At(args, index);
    auto* country = a ? std::any_cast<std::shared_ptr<ICountry>>(a) : nullptr;
    return country && *country ? (*country)->Key() : std::string();
}

// Only a stored bool can give true; the number 1 or the text "true" counts as false.
bool Flag(const AnalyticArgs& args, size_t index) {
    auto v = Value(args, index);
    return v.is_boolean() && v.get<bool>();
}

}  // namespace AnalyticArgRead

using namespace AnalyticArgRead;

namespace {

// Returns null when there is no system handler or no statistics component, so each caller has to
// test the result.
Gameplay::GlobalEventStatistics* Statistics(SystemHandler* systems) {
    Gameplay::GlobalEventStatistics* stats = nullptr;
    if (systems) SystemHandlerExtension::TryGetEntitySystemComponent(*systems, stats);
    return stats;
}

// Levels are counted from 0 inside and from 1 in the events: level 0 gives "1_level".
std::string LevelName(SystemHandler* systems) { return fmt::format("{}_level", AnalyticEvent::PlayerLevel(systems) + 1); }

// Fields with the same fixed values at the start and the finish of a level, kept in one place so
// that both events agree.
void AddLevelFacts(AnalyticData& data) {
    data["level_diff"] = "normal";
    data["level_random"] = 0;
    data["level_type"] = "normal";
    data["game_mode"] = "classic";
}

}  // namespace

// Without statistics the level is 0, so payloads that add 1 report level 1.
int AnalyticEvent::PlayerLevel(SystemHandler* systems) {
    auto* stats = Statistics(systems);
    return stats ? stats->PlayerLevel() : 0;
}

int AnalyticEvent::PlayerFightsCount(SystemHandler* systems) {
    auto* stats = Statistics(systems);
    return stats ? stats->PlayerFightsCount() : 0;
}

// Adds the shared progress fields to a payload that has to be an object already or null. Both
// numbers are raised by 1, so a player at level 0 with no fights is reported as level 1, count 1.
void AnalyticEvent::AddLevel(AnalyticData& data, SystemHandler* systems) {
    data["level_number"] = PlayerLevel(systems) + 1;
    data["level_count"] = PlayerFightsCount(systems) + 1;
    Gameplay::Controllers::IncomeHandler* income = nullptr;
    if (systems) SystemHandlerExtension::TryGetEntitySystemComponent(*systems, income);
    // The key is written even without an income handler, with empty text, so the payload keeps the
    // same fields.
    data["income"] = income ? income->Income().ToString() : std::string();
}

AnalyticData ArmyUpgradeEvent::GetEventData(const AnalyticArgs& args, SystemHandler* systems) const {
    AnalyticData data{{"type", Value(args, 0)}};
    AddLevel(data, systems);
    return data;
}

AnalyticData BuildingUpgradeEvent::GetEventData(const AnalyticArgs& args, SystemHandler* systems) const {
    AnalyticData data{{"type", Value(args, 0)}};
    AddLevel(data, systems);
    return data;
}

AnalyticData BuildingMaxUpgradeEvent::GetEventData(const AnalyticArgs&, SystemHandler* systems) const {
    // No argument is used, so the payload starts as an empty object and holds only the shared
    // progress fields.
    AnalyticData data = AnalyticData::object();
    AddLevel(data, systems);
    return data;
}

AnalyticData CapitalArmyUpgradeEvent::GetEventData(const AnalyticArgs& args, SystemHandler* systems) const {
    // The fields are written in the opposite order to the arguments: the type is argument 0 and
    // the region argument 1.
    AnalyticData data{{"region", RegionText(args, 1)}, {"type", Value(args, 0)}};
    AddLevel(data, systems);
    return data;
}

AnalyticData CurrencyConvertEvent::GetEventData(const AnalyticArgs& args, SystemHandler* systems) const {
    AnalyticData data{{"percent", Value(args, 0)}};
    AddLevel(data, systems);
    return data;
}

AnalyticData LevelStartEvent::GetEventData(const AnalyticArgs&, SystemHandler* systems) const {
    // The count is the number of fights so far plus 1: after 4 fights this start is reported as 5.
    AnalyticData data{{"level_number", PlayerLevel(systems) + 1}, {"level_name", LevelName(systems)},
                      {"level_count", PlayerFightsCount(systems) + 1}};
    AddLevelFacts(data);
    return data;
}

AnalyticData LevelFinishEvent::GetEventData(const AnalyticArgs& args, SystemHandler* systems) const {
    // The fight count is used without the 1 that LevelStartEvent adds. The two agree when the
    // fight has been counted before the finish is raised: 4 gives 5 at the start, and the raised
    // count of 5 gives 5 here.
    AnalyticData data{{"level_number", PlayerLevel(systems) + 1}, {"level_name", LevelName(systems)},
                      {"level_count", PlayerFightsCount(systems)}};
    AddLevelFacts(data);
    // The outcome is argument 2. If it is missing or not a bool, the level is reported as lost.
    data["result"] = Flag(args, 2) ? "win" : "lose";
    data["time"] = 7;
    data["progress"] = 100;
    data["continue"] = 0;
    return data;
}

AnalyticData MissionClaimEvent::GetEventData(const AnalyticArgs& args, SystemHandler* systems) const {
    AnalyticData data{{"name", Value(args, 0)}};
    AddLevel(data, systems);
    return data;
}

AnalyticData NukeUseEvent::GetEventData(const AnalyticArgs& args, SystemHandler* systems) const {
    // The region is read from argument 1; argument 0 is not used in this payload.
    AnalyticData data{{"region", RegionText(args, 1)}};
    AddLevel(data, systems);
    return data;
}

AnalyticData PlayerCountryApproveEvent::GetEventData(const AnalyticArgs& args, SystemHandler*) const {
    // A missing or null country leaves the key empty, and the event data is still produced.
    return AnalyticData{{"key", CountryKey(args, 0)}};
}

AnalyticData RebellionStartEvent::GetEventData(const AnalyticArgs& args, SystemHandler* systems) const {
    AnalyticData data{{"country", CountryKey(args, 0)}};
    AddLevel(data, systems);
    return data;
}

AnalyticData ShootDownPlane::GetEventData(const AnalyticArgs&, SystemHandler* systems) const {
    // The count comes from the statistics and not from the arguments, and is 0 when there are
    // none.
    auto* stats = Statistics(systems);
    return AnalyticData{{"count", stats ? stats->PlanesShootDown() : 0}};
}

AnalyticData SkinPurchaseEvent::GetEventData(const AnalyticArgs& args, SystemHandler*) const {
    return AnalyticData{{"skin_type", Value(args, 0)}, {"key", Value(args, 1)}};
}

AnalyticData TutorialStepEvent::GetEventData(const AnalyticArgs& args, SystemHandler*) const {
    // Takes strings without the quotes that dump() would add, and turns null into empty text so
    // that the name can still be built.
    auto text = [](const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump(); };
    // Argument 1 goes in front of argument 0: the arguments "intro" and 3 give "3_intro_tutorial".
    // If argument 1 is missing, the name begins with an underscore.
    return AnalyticData{{"step_name", fmt::format("{}_{}_tutorial", text(Value(args, 1)), text(Value(args, 0)))}};
}

}  // namespace TQ::SDK

using TQ::SDK::AnalyticArgs;
using TQ::SDK::AnalyticData;
using namespace TQ::SDK::AnalyticArgRead;

// The classes from here on live in the global namespace, which is why the using lines above are
// needed. Events without data return an empty object rather than null.
AnalyticData ChainOfferOpenedEvent::GetEventData(const AnalyticArgs&, SystemHandler*) const { return AnalyticData::object(); }

AnalyticData ChainOfferClaimedEvent::GetEventData(const AnalyticArgs& args, SystemHandler*) const {
    // The level is passed in by the caller and written as it is: PlayerLevel is not asked and no 1
    // is added, unlike in AddLevel.
    return AnalyticData{{"offer_type", Value(args, 0)}, {"offer_index", Value(args, 1)}, {"player_level", Value(args, 2)}};
}

AnalyticData OfflineIncomeOfferOpenedEvent::GetEventData(const AnalyticArgs&, SystemHandler*) const { return AnalyticData::object(); }

AnalyticData OfflineIncomeOfferClaimedEvent::GetEventData(const AnalyticArgs& args, SystemHandler*) const {
    return AnalyticData{{"reward_type", Value(args, 0)}, {"reward_amount", Value(args, 1)}, {"player_level", Value(args, 2)}};
}

AnalyticData RewardsChainOfferOpenedEvent::GetEventData(const AnalyticArgs&, SystemHandler*) const { return AnalyticData::object(); }

AnalyticData RewardsChainOfferClaimedEvent::GetEventData(const AnalyticArgs& args, SystemHandler*) const {
    // There is no type argument here, so index and level sit one position earlier than in
    // ChainOfferClaimedEvent.
    return AnalyticData{{"offer_index", Value(args, 0)}, {"player_level", Value(args, 1)}};
}

AnalyticData SpinOfferRewardEvent::GetEventData(const AnalyticArgs& args, SystemHandler*) const {
    Engine::Log::Message("SpinOfferRewardEvent.GetEventData");
    // The arguments are read strictly by position: spin type, spin number, reward type, reward
    // amount.
    return AnalyticData{{"spin_type", Value(args, 0)}, {"spin_number", Value(args, 1)}, {"reward_type", Value(args, 2)},
                        {"reward_amount", Value(args, 3)}};
}

// The three save-reset events carry the same single field, so only the event itself tells them
// apart. The level is the caller's value, unchanged.
AnalyticData ResetSaveEvent::GetEventData(const AnalyticArgs& args, SystemHandler*) const { return AnalyticData{{"level", Value(args, 0)}}; }

AnalyticData ResetSaveFromOfferEvent::GetEventData(const AnalyticArgs& args, SystemHandler*) const {
    return AnalyticData{{"level", Value(args, 0)}};
}

AnalyticData RejectSaveResetEvent::GetEventData(const AnalyticArgs& args, SystemHandler*) const {
    return AnalyticData{{"level", Value(args, 0)}};
}

// The base is named as parent by the registrations that follow. The text is given separately from
// the class, so renaming a class does not change its registered name unless the text is edited
// too.
ENGINE_TYPE(TQ::SDK::IAnalyticEventComponent, "TQ.SDK.IAnalyticEventComponent", IEntityComponent);
ENGINE_TYPE(TQ::SDK::ArmyUpgradeEvent, "TQ.SDK.ArmyUpgradeEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(TQ::SDK::BuildingUpgradeEvent, "TQ.SDK.BuildingUpgradeEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(TQ::SDK::BuildingMaxUpgradeEvent, "TQ.SDK.BuildingMaxUpgradeEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(TQ::SDK::CapitalArmyUpgradeEvent, "TQ.SDK.CapitalArmyUpgradeEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(TQ::SDK::CurrencyConvertEvent, "TQ.SDK.CurrencyConvertEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(TQ::SDK::LevelStartEvent, "TQ.SDK.LevelStartEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(TQ::SDK::LevelFinishEvent, "TQ.SDK.LevelFinishEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(TQ::SDK::MissionClaimEvent, "TQ.SDK.MissionClaimEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(TQ::SDK::NukeUseEvent, "TQ.SDK.NukeUseEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(TQ::SDK::PlayerCountryApproveEvent, "TQ.SDK.PlayerCountryApproveEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(TQ::SDK::RebellionStartEvent, "TQ.SDK.RebellionStartEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(TQ::SDK::ShootDownPlane, "TQ.SDK.ShootDownPlane", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(TQ::SDK::SkinPurchaseEvent, "TQ.SDK.SkinPurchaseEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(TQ::SDK::TutorialStepEvent, "TQ.SDK.TutorialStepEvent", TQ::SDK::IAnalyticEventComponent);
// From here on the names have no "TQ.SDK." prefix, matching classes declared outside that
// namespace.
ENGINE_TYPE(ChainOfferOpenedEvent, "ChainOfferOpenedEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(ChainOfferClaimedEvent, "ChainOfferClaimedEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(OfflineIncomeOfferOpenedEvent, "OfflineIncomeOfferOpenedEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(OfflineIncomeOfferClaimedEvent, "OfflineIncomeOfferClaimedEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(RewardsChainOfferOpenedEvent, "RewardsChainOfferOpenedEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(RewardsChainOfferClaimedEvent, "RewardsChainOfferClaimedEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(SpinOfferRewardEvent, "SpinOfferRewardEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(ResetSaveEvent, "ResetSaveEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(ResetSaveFromOfferEvent, "ResetSaveFromOfferEvent", TQ::SDK::IAnalyticEventComponent);
ENGINE_TYPE(RejectSaveResetEvent, "RejectSaveResetEvent", TQ::SDK::IAnalyticEventComponent);
