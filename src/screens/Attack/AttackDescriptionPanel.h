#pragma once
// The badge that follows the finger during an attack drag: a flag and "{text} {power}".
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "framework/UI/Base/IUIElementType.h"

namespace Engine {
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

class AttackDescriptionPanel : public Engine::Component, public IUIElementType {
public:
    AttackDescriptionPanel() = default;

    // The authored text is a key of the text table, shown as it stands when the table lacks it.
    void SetPower(int power);
    void SetFlag(Engine::SpritePtr flag);
    void Show(const glm::vec2& screen);
    void Hide();
    bool IsShown() const;

    static void Reflect(Engine::TypeBuilder<AttackDescriptionPanel>& t);

private:
    std::string _powerTextString;
    Engine::Ref<Engine::Image> _flagImage;
    Engine::Ref<Engine::Label> _powerText;
};

}  // namespace TQ::UI
