/*
 * Presents one reward in a single call: it starts the animation, tints the glow and sets picture
 * and text. Each part is optional and skipped when its reference is empty.
 */
#include "screens/Rewards/RewardElement.h"

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/TypeReflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace TQ::UI {

void RewardElement::Activate(Engine::SpritePtr sprite, const glm::vec4& glowColor, const std::string& text) {
    if (auto* animation = _animation.Get()) animation->Play();
    if (auto* glow = _glowFX.Get()) glow->SetStartColor(glowColor);
    // A null sprite keeps the picture already there, whereas the text is replaced even by an empty
    // one.
    if (auto* image = _rewardImage.Get(); image && sprite) image->SetSprite(std::move(sprite));
    if (auto* label = _text.Get()) label->SetText(text);
}

void RewardElement::Reflect(Engine::TypeBuilder<RewardElement>& t) {
    t.Field("_rewardImage", &RewardElement::_rewardImage)
        .Field("_glowFX", &RewardElement::_glowFX)
        .Field("_animation", &RewardElement::_animation)
        .Field("_text", &RewardElement::_text);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::RewardElement, "TQ.UI.RewardElement", Engine::Component);
