#pragma once
// One side of a fight cut-scene: unit figures standing beside the conquered region. The
// cut-scene shows some figures per army key, then animates the side: a losing side loses
// every shown figure in a shuffled order, a winning side loses, per key of its opponent's
// data, that many of its own first figures. Deaths ("Destroy" on each figure's animator)
// come on an even beat over the given time; a side with nothing shown raises a white flag.
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"
#include "framework/GlobalUtils/SphereObject.h"

class FightVisual : public SphereObject {
public:
    struct ArmyData {
        std::string Army;
        std::vector<Engine::Ref<Engine::GameObject>> ArmyObjects;
    };
    using ArmyAmounts = std::vector<std::pair<std::string, int>>;

    Engine::GameObject* BallPlace() const { return _ballPlace.Get(); }
    Engine::GameObject* WhiteFlag() const { return _whiteFlag.Get(); }
    const std::vector<ArmyData>& Armies() const { return _armies; }

    // Shows the first min(count, figures) figures of the key's entry; the rest keep their state.
    void SetActiveArmy(const std::string& key, int count);
    void SetArmyData(ArmyAmounts data) { _leftArmyData = std::move(data); }
    void Animate(float time, bool isWin, std::function<void()> onDone);
    static void Shuffle(std::vector<Engine::GameObject*>& units, std::mt19937& random);

    static void Reflect(Engine::TypeBuilder<FightVisual>& t);

private:
    Engine::Sequence Destruction(std::vector<Engine::GameObject*> units, float time, std::function<void()> onDone);

    std::vector<ArmyData> _armies;
    Engine::Ref<Engine::GameObject> _ballPlace;
    Engine::Ref<Engine::GameObject> _whiteFlag;
    ArmyAmounts _leftArmyData;
    std::mt19937 _random;
};

void from_json(const Engine::Json& j, FightVisual::ArmyData& data);
void to_json(Engine::Json& j, const FightVisual::ArmyData& data);
