#pragma once
// A marker in the world: an icon (sprite renderer) and an upgrade mark shown on request.
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "gameplay/Services/WorldUpgradeIconServices.h"

namespace Engine {
class SpriteRenderer;
}

class WorldUpgradeIcon : public Engine::Component, public TQ::Gameplay::Services::IWorldUpgradeIcon {
public:
    // Shows the icon's object with the sprite.
    void SetIcon(Engine::SpritePtr sprite) override;
    void SetActiveUpgrade(bool active) override;

    static void Reflect(Engine::TypeBuilder<WorldUpgradeIcon>& t);

private:
    Engine::Ref<Engine::SpriteRenderer> _renderer;
    Engine::Ref<Engine::GameObject> _upgradeIcon;
};
