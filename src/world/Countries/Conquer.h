#pragma once
// A self-contained battle rule over three army types. The running game does not use it;
// BattleResult is also the record the battle engine hands to CountryHandler.
#include <memory>
#include <vector>

#include "world/Countries/ICountry.h"

class Conquer {
public:
    static constexpr int TargetCount = 3;

    struct BattleResult {
        std::shared_ptr<IRegion> WinnerRegion;
        std::shared_ptr<IRegion> LoserRegion;
        std::shared_ptr<ICountry> WinnerCountry;
        std::shared_ptr<ICountry> LoserCountry;
        bool Won = false;
        std::vector<int> AttackerUnits;
        std::vector<int> DefenderUnits;

        BattleResult() = default;
        BattleResult(bool won, std::vector<int> attackerUnits, std::vector<int> defenderUnits, std::shared_ptr<IRegion> winner,
                     std::shared_ptr<IRegion> loser, std::shared_ptr<ICountry> winnerCountry, std::shared_ptr<ICountry> loserCountry)
            : WinnerRegion(std::move(winner)), LoserRegion(std::move(loser)), WinnerCountry(std::move(winnerCountry)),
              LoserCountry(std::move(loserCountry)), Won(won), AttackerUnits(std::move(attackerUnits)),
              DefenderUnits(std::move(defenderUnits)) {}
    };

    Conquer(std::shared_ptr<IRegion> attacker, std::shared_ptr<IRegion> defender, std::shared_ptr<ICountry> attackerCountry,
            std::shared_ptr<ICountry> defenderCountry, float defenderLossRate);

    const BattleResult& Result() const { return _result; }
    bool BattleInitiated() const { return _battleInitiated; }
    // The attacker's level is at least the defender's at each of the three positions.
    bool IsAttackerWon() const;

    // Throws std::invalid_argument ("Attacker or defender reference is null", "Armies arrays
    // are null") or std::out_of_range ("Armies arrays are not met required length of 3").
    BattleResult StartBattle(bool applyChanges);
    // Throws std::logic_error "Battle has not been initiated" before StartBattle.
    void ApplyChanges();

private:
    void Check() const;

    std::shared_ptr<IRegion> attacker;
    std::shared_ptr<IRegion> defender;
    std::shared_ptr<ICountry> attackerCountry;
    std::shared_ptr<ICountry> defenderCountry;
    float defenderLossRate;
    BattleResult _result;
    bool _battleInitiated = false;
};

using BattleResult = Conquer::BattleResult;
