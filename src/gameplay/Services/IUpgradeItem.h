#pragma once
// A row of a region upgrade panel; the tutorial points at its main button.
namespace Engine {
class RectTransform;
}

namespace TQ::Gameplay::Services {

class IUpgradeItem {
public:
    virtual ~IUpgradeItem() = default;
    // The screen transform of the row's active buy or upgrade button.
    virtual Engine::RectTransform* ButtonTransform() const = 0;
};

}  // namespace TQ::Gameplay::Services
