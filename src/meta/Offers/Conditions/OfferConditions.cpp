/*
 * Supplies the figures that offer conditions are judged on. Each counter condition overrides
 * Counter to fetch its number: two read event counts from the running scene's statistics, two read
 * integers kept in the preferences. EnoughCurrencies stands apart and asks the wallet for a yes or
 * no. Nothing here changes a count; the code only reads, and the Reflect functions bind the
 * targets to named fields.
 */
#include "meta/Offers/Conditions/OfferConditions.h"

#include "engine/core/TypeReflection.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"

namespace TQ::Offers {

namespace {
// The running scene's event counts; 0 without a scene or statistics.
int StatisticsCount(const char* code) {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    SystemHandler* systems = runtime ? runtime->FindObjectOfType<SystemHandler>(true) : nullptr;
    TQ::Gameplay::GlobalEventStatistics* statistics = nullptr;
    // The checks run left to right, so systems is dereferenced only once known to be non-null. The
    // lookup is repeated on each call and nothing is cached, so a change of scene is followed.
    if (!systems || !SystemHandlerExtension::TryGetEntitySystemComponent(*systems, statistics) || !statistics) return 0;
    return statistics->Count(code);
}
}  // namespace

long long ConqueredCountriesCountCondition::Counter() const { return StatisticsCount("country_destroyed"); }
long long PlayerFightsCountCondition::Counter() const { return StatisticsCount("player_fight"); }
// Unlike the two scene counts, this needs no running scene; an absent key reads 0.
long long InterstitialsShowCountCondition::Counter() const { return Engine::Prefs::GetInt("inters", 0); }
long long RewardsShowCondition::Counter() const { return Engine::Prefs::GetInt("rewardADS", 0); }

// A missing wallet counts as not enough, and the inversion applies after that: with _invert set,
// no wallet gives true. When the wallet holds enough, the result is true normally and false
// inverted.
bool EnoughCurrencies::CalculateCondition() {
    auto* wallet = TQ::Gameplay::Currency::Wallet::Instance();
    bool enough = wallet && wallet->IsEnough(_targetCurrencyType, TQ::Gameplay::Base::BigNumber(float(_targetCurrencyAmount)));
    return enough != _invert;
}

// Bound once here for the counter conditions, so each derived type adds only its own target.
void CounterCondition::Reflect(Engine::TypeBuilder<CounterCondition>& t) {
    t.Field("_operationType", &CounterCondition::_operationType);
}
void ConqueredCountriesCountCondition::Reflect(Engine::TypeBuilder<ConqueredCountriesCountCondition>& t) {
    t.Field("_targetCountriesToConquereCount", &ConqueredCountriesCountCondition::_targetCountriesToConquereCount);
}
void PlayerFightsCountCondition::Reflect(Engine::TypeBuilder<PlayerFightsCountCondition>& t) {
    t.Field("_targetFightsCount", &PlayerFightsCountCondition::_targetFightsCount);
}
void InterstitialsShowCountCondition::Reflect(Engine::TypeBuilder<InterstitialsShowCountCondition>& t) {
    t.Field("_targetInterstitialsShowCount", &InterstitialsShowCountCondition::_targetInterstitialsShowCount);
}
// Has the same field name as the interstitial condition, but this is the class's own member, and
// its counter reads "rewardADS".
void RewardsShowCondition::Reflect(Engine::TypeBuilder<RewardsShowCondition>& t) {
    t.Field("_targetInterstitialsShowCount", &RewardsShowCondition::_targetInterstitialsShowCount);
}
void EnoughCurrencies::Reflect(Engine::TypeBuilder<EnoughCurrencies>& t) {
    t.Field("_targetCurrencyType", &EnoughCurrencies::_targetCurrencyType)
        .Field("_targetCurrencyAmount", &EnoughCurrencies::_targetCurrencyAmount)
        .Field("_invert", &EnoughCurrencies::_invert);
}

}  // namespace TQ::Offers

ENGINE_TYPE(TQ::Offers::CounterCondition, "TQ.Offers.CounterCondition", Conditions::Core::ConditionBase);
ENGINE_TYPE(TQ::Offers::ConqueredCountriesCountCondition, "TQ.Offers.ConqueredCountriesCountCondition", TQ::Offers::CounterCondition);
ENGINE_TYPE(TQ::Offers::PlayerFightsCountCondition, "TQ.Offers.PlayerFightsCountCondition", TQ::Offers::CounterCondition);
ENGINE_TYPE(TQ::Offers::InterstitialsShowCountCondition, "TQ.Offers.InterstitialsShowCountCondition", TQ::Offers::CounterCondition);
ENGINE_TYPE(TQ::Offers::RewardsShowCondition, "TQ.Offers.RewardsShowCondition", TQ::Offers::CounterCondition);
// Derives from ConditionBase directly, so it has no _operationType; _invert is its only way to
// turn the test round.
ENGINE_TYPE(TQ::Offers::EnoughCurrencies, "TQ.Offers.EnoughCurrencies", Conditions::Core::ConditionBase);
