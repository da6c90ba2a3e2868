#pragma once
// The show conditions offers attach to themselves as data: counters of the save compared
// with an authored target, and whether the wallet holds an amount.
#include <string>

#include "framework/Conditions/ConditionBase.h"
#include "framework/Economy/Currency/ResourceType.h"

namespace TQ::Offers {

// A counter compared with a target by the authored operation.
class CounterCondition : public Conditions::Core::ConditionBase {
public:
    bool CalculateCondition() override { return Compare(_operationType, Counter(), Target()); }

    static void Reflect(Engine::TypeBuilder<CounterCondition>& t);

protected:
    virtual long long Counter() const = 0;
    virtual long long Target() const = 0;

    Conditions::Core::LogicOperationType _operationType = Conditions::Core::LogicOperationType::Equals;
};

// Countries destroyed so far ("country_destroyed").
class ConqueredCountriesCountCondition : public CounterCondition {
public:
    static void Reflect(Engine::TypeBuilder<ConqueredCountriesCountCondition>& t);

protected:
    long long Counter() const override;
    long long Target() const override { return _targetCountriesToConquereCount; }

private:
    int _targetCountriesToConquereCount = 1;
};

// Fights the player started ("player_fight").
class PlayerFightsCountCondition : public CounterCondition {
public:
    static void Reflect(Engine::TypeBuilder<PlayerFightsCountCondition>& t);

protected:
    long long Counter() const override;
    long long Target() const override { return _targetFightsCount; }

private:
    int _targetFightsCount = 0;
};

// Interstitials shown (preference "inters").
class InterstitialsShowCountCondition : public CounterCondition {
public:
    static void Reflect(Engine::TypeBuilder<InterstitialsShowCountCondition>& t);

protected:
    long long Counter() const override;
    long long Target() const override { return _targetInterstitialsShowCount; }

private:
    int _targetInterstitialsShowCount = 0;
};

// Rewarded ads shown (preference "rewardADS"); the target keeps the interstitial field name.
class RewardsShowCondition : public CounterCondition {
public:
    static void Reflect(Engine::TypeBuilder<RewardsShowCondition>& t);

protected:
    long long Counter() const override;
    long long Target() const override { return _targetInterstitialsShowCount; }

private:
    int _targetInterstitialsShowCount = 0;
};

// The wallet holds the amount of the currency, or with _invert it does not.
class EnoughCurrencies : public Conditions::Core::ConditionBase {
public:
    bool CalculateCondition() override;
    static void Reflect(Engine::TypeBuilder<EnoughCurrencies>& t);

private:
    TQ::Gameplay::Currency::ResourceType _targetCurrencyType = TQ::Gameplay::Currency::ResourceType::Soft;
    int _targetCurrencyAmount = 1;
    bool _invert = false;
};

}  // namespace TQ::Offers
