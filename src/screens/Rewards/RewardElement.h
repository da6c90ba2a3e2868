#pragma once
// One row of the reward list and the data a caller fills it from.
#include <glm/vec4.hpp>

#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Animation;
class Image;
class Label;
class ParticleSystem;
}  // namespace Engine

namespace TQ::UI {

class RewardData {
public:
    RewardData() = default;

    Engine::SpritePtr Icon;  // may be null
    std::string Text;
    // Rows that cannot be taken are made hidden.
    bool IsPossibleToTake = false;
};

class RewardElement : public Engine::Component {
public:
    RewardElement() = default;

    // Plays the animation and tints the glow when they exist; a null sprite keeps the
    // template's picture.
    void Activate(Engine::SpritePtr sprite, const glm::vec4& glowColor, const std::string& text);

    static void Reflect(Engine::TypeBuilder<RewardElement>& t);

private:
    Engine::Ref<Engine::Image> _rewardImage;
    Engine::Ref<Engine::ParticleSystem> _glowFX;
    Engine::Ref<Engine::Animation> _animation;
    Engine::Ref<Engine::Label> _text;
};

}  // namespace TQ::UI
