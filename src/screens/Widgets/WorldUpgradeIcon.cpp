/*
 * Passes the icon sprite and the upgrade mark's visibility on to two scene references, and does
 * nothing for one that is not set.
 */
#include "screens/Widgets/WorldUpgradeIcon.h"

#include "engine/core/TypeReflection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

void WorldUpgradeIcon::SetIcon(Engine::SpritePtr sprite) {
    auto* renderer = _renderer.Get();
    if (!renderer) return;
    // SetIcon only ever switches the object on, even for a null sprite.
    renderer->gameObject()->SetActive(true);
    renderer->SetSprite(std::move(sprite));
}

void WorldUpgradeIcon::SetActiveUpgrade(bool active) {
    if (auto* mark = _upgradeIcon.Get()) mark->SetActive(active);
}

void WorldUpgradeIcon::Reflect(Engine::TypeBuilder<WorldUpgradeIcon>& t) {
    t.Field("_renderer", &WorldUpgradeIcon::_renderer).Field("_upgradeIcon", &WorldUpgradeIcon::_upgradeIcon);
}

ENGINE_TYPE(WorldUpgradeIcon, "WorldUpgradeIcon", Engine::Component);
