#pragma once
// The marker over an orbling (WorldUpgradeIcon of the screens), as the planet presentation
// drives it.
#include "engine/ui/Sprite.h"

namespace TQ::Gameplay::Services {

class IWorldUpgradeIcon {
public:
    virtual ~IWorldUpgradeIcon() = default;
    // Shows the icon's object with the sprite.
    virtual void SetIcon(Engine::SpritePtr sprite) = 0;
    virtual void SetActiveUpgrade(bool active) = 0;
};

}  // namespace TQ::Gameplay::Services
