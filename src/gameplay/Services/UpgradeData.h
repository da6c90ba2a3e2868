#pragma once
// One row of a region upgrade panel, as the upgrade controller builds it. The row's ad
// button calls ButtonAction(Index, true), its buy and upgrade buttons (Index, false).
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

namespace TQ::Gameplay::Services {

class UpgradeData {
public:
    using Action = std::function<void(int index, bool byAd)>;

    UpgradeData(int index, std::shared_ptr<Engine::Sprite> icon, std::string name, int level, int maxLevel, std::string income,
                Action buttonAction, std::string buttonCaption, std::string price, bool canBuy)
        : Index(index), Icon(std::move(icon)), Name(std::move(name)), Level(level), MaxLevel(maxLevel), Income(std::move(income)),
          ButtonAction(std::move(buttonAction)), ButtonCaption(std::move(buttonCaption)), Price(std::move(price)), CanBuy(canBuy) {}

    int Index;  // the building's position in the controller's rows
    std::shared_ptr<Engine::Sprite> Icon;
    std::string Name;  // display name; the panels make a string-table key of it
    int Level;  // 0: not built yet
    int MaxLevel;
    std::string Income;
    Action ButtonAction;
    std::string ButtonCaption;
    std::string Price;
    bool CanBuy;  // the wallet can pay, or the row is at its maximum
};

}  // namespace TQ::Gameplay::Services
