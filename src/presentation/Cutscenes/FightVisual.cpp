/*
 * Decides which figures on one side of a fight die and triggers their deaths one beat at a time.
 * SetActiveArmy has to run before Animate, because the figures active at that moment are the ones
 * a losing side draws from; a winning side also needs its opponent's amounts from SetArmyData.
 * Animate builds the list of figures and hands it to the Destruction sequence, which reports the
 * end through onDone.
 */
#include "presentation/Cutscenes/FightVisual.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/TypeReflection.h"

ENGINE_TYPE(FightVisual, "FightVisual", SphereObject);

// The list is cleared first, so reading into used data does not append to it. A missing or
// non-array "ArmyObjects" leaves it empty.
void from_json(const Engine::Json& j, FightVisual::ArmyData& data) {
    data.Army = j.value("Army", std::string());
    data.ArmyObjects.clear();
    if (auto it = j.find("ArmyObjects"); it != j.end() && it->is_array())
        for (const auto& o : *it) data.ArmyObjects.push_back(o.get<Engine::Ref<Engine::GameObject>>());
}

void to_json(Engine::Json& j, const FightVisual::ArmyData& data) { j = Engine::Json{{"Army", data.Army}}; }

void FightVisual::Reflect(Engine::TypeBuilder<FightVisual>& t) {
    t.Field("_armies", &FightVisual::_armies)
        .Field("_ballPlace", &FightVisual::_ballPlace)
        .Field("_whiteFlag", &FightVisual::_whiteFlag);
}

void FightVisual::SetActiveArmy(const std::string& key, int count) {
    for (auto& entry : _armies) {
        if (entry.Army != key) continue;
        // Clamped to the figures that exist: with three figures, a count of 5 shows 3 and a count
        // of -2 shows none.
        const int shown = std::min<int>(std::max(count, 0), static_cast<int>(entry.ArmyObjects.size()));
        for (int i = 0; i < shown; ++i)
            if (auto* figure = entry.ArmyObjects[i].Get()) figure->SetActive(true);
        return;
    }
}

// Each round draws one unit from the unsettled front part and swaps it to that part's end. With
// four units the draws are from 4, 3 and 2 places, so every order can come up. n drops between the
// draw and the swap so that it indexes the last unsettled place.
void FightVisual::Shuffle(std::vector<Engine::GameObject*>& units, std::mt19937& random) {
    size_t n = units.size();
    while (n >= 2) {
        std::uniform_int_distribution<size_t> pick(0, n - 1);
        size_t k = pick(random);
        --n;
        std::swap(units[k], units[n]);
    }
}

void FightVisual::Animate(float time, bool isWin, std::function<void()> onDone) {
    _random.seed(static_cast<std::mt19937::result_type>(Engine::Clock::UtcNow().time_since_epoch().count()));
    std::vector<Engine::GameObject*> units;
    for (const auto& entry : _armies)
        for (const auto& ref : entry.ArmyObjects)
            if (auto* figure = ref.Get(); figure && figure->ActiveSelf()) units.push_back(figure);

    // With no figure shown, a winner takes this path too, and onDone runs at once, inside the call
    // and before the flag is raised.
    if (units.empty()) {
        if (onDone) onDone();
        if (auto* flag = _whiteFlag.Get()) flag->SetActive(true);
        return;
    }
    Shuffle(units, _random);
    if (isWin) {
        units.clear();
        // The winner's list replaces the shuffled one and follows the order of the data: {A, 2},
        // {B, 1} gives A's first two figures, then B's first. A key without an entry is skipped.
        for (const auto& [key, amount] : _leftArmyData) {
            auto entry = std::find_if(_armies.begin(), _armies.end(), [&](const ArmyData& a) { return a.Army == key; });
            if (entry == _armies.end()) continue;
            const int count = std::min<int>(std::max(amount, 0), static_cast<int>(entry->ArmyObjects.size()));
            for (int i = 0; i < count; ++i)
                if (auto* figure = entry->ArmyObjects[i].Get()) units.push_back(figure);
        }
    }
    // A winner whose opponent data names no figure never calls back: the cut-scene ends by its time.
    if (units.empty()) return;
    StartSequence(Destruction(std::move(units), time, std::move(onDone)));
}

Engine::Sequence FightVisual::Destruction(std::vector<Engine::GameObject*> units, float time,
                                          std::function<void()> onDone) {
    // Needs at least one unit, which Animate ensures. Four units over 2 seconds give a beat of
    // 0.5: deaths at about 0.25, 0.75, 1.25 and 1.75, and onDone at 2.25.
    const float delay = time / static_cast<float>(units.size());
    // Figures can be destroyed while the sequence waits, so it holds them weakly. A vanished
    // figure still uses up its beat, which keeps the rhythm for the rest.
    std::vector<Engine::WeakRef<Engine::GameObject>> alive(units.begin(), units.end());
    co_await Engine::WaitSeconds(delay * 0.5f);
    for (auto& unit : alive) {
        if (auto* figure = unit.Get()) {
            if (auto* animator = figure->GetComponentInChildren<Engine::Animator>(true)) animator->SetTrigger("Destroy");
        }
        co_await Engine::WaitSeconds(delay);
    }
    if (onDone) onDone();
}
