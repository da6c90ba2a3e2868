/*
 * Resolves a battle between two regions by comparing army levels position by position. StartBattle
 * computes and stores a result, and ApplyChanges writes that stored result to the regions, either
 * at once or in a later call.
 */
#include "world/Countries/Conquer.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

Conquer::Conquer(std::shared_ptr<IRegion> a, std::shared_ptr<IRegion> d, std::shared_ptr<ICountry> ac,
                 std::shared_ptr<ICountry> dc, float rate)
    : attacker(std::move(a)), defender(std::move(d)), attackerCountry(std::move(ac)), defenderCountry(std::move(dc)),
      defenderLossRate(rate) {}

// Needs both regions and three armies in each, which Check verifies for the other methods. Equal
// levels count for the attacker.
bool Conquer::IsAttackerWon() const {
    for (int i = 0; i < TargetCount; ++i)
        if (attacker->Armies()[i]->Level() < defender->Armies()[i]->Level()) return false;
    return true;
}

void Conquer::Check() const {
    if (!attacker || !defender) throw std::invalid_argument("Attacker or defender reference is null");
    // A region's army list always exists here; only its length can be wrong.
    if (int(attacker->Armies().size()) != TargetCount || int(defender->Armies().size()) != TargetCount)
        throw std::out_of_range(fmt::format("Armies arrays are not met required length of {0}", TargetCount));
}

Conquer::BattleResult Conquer::StartBattle(bool applyChanges) {
    Check();
    _battleInitiated = true;
    bool won = IsAttackerWon();
    std::vector<int> attackerUnits(TargetCount), defenderUnits(TargetCount);
    for (int i = 0; i < TargetCount; ++i) {
        int a = attacker->Armies()[i]->Level();
        int d = defender->Armies()[i]->Level();
        // With levels a = 10 and d = 6 and a rate of 0.25, the loss of 2.5 rounds to 2, so the
        // defender gets 4 and the attacker 4. With a = 3 and d = 5 the attacker gets -2, which the
        // result keeps and ApplyChanges raises to 0.
        defenderUnits[i] = d - int(std::nearbyint(defenderLossRate * float(a)));  // halves to even
        attackerUnits[i] = a - d;
    }
    _result = won ? BattleResult(won, attackerUnits, defenderUnits, attacker, defender, attackerCountry, defenderCountry)
                  : BattleResult(won, attackerUnits, defenderUnits, defender, attacker, defenderCountry, attackerCountry);
    if (applyChanges) ApplyChanges();
    return _result;
}

void Conquer::ApplyChanges() {
    Check();
    if (!_battleInitiated) throw std::logic_error("Battle has not been initiated");
    // Read before the loop, since IsAttackerWon looks at the live levels that SetLevel changes.
    bool won = IsAttackerWon();
    for (int i = 0; i < TargetCount; ++i) {
        attacker->Armies()[i]->SetLevel(std::max(_result.AttackerUnits[i], 0));
        defender->Armies()[i]->SetLevel(won ? 0 : std::max(_result.DefenderUnits[i], 0));
    }
    defender->TriggerChangeEvent();
}
