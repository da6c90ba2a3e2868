#pragma once
// The floating label of a gameplay event pop-up: a plain text, or the text of a key in
// "Text Localization" once its look-up has landed (the key itself when the table lacks it).
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Label;
}

namespace TQ::UI {

class EventPopUpPanel : public Engine::Component {
public:
    Engine::Label* Text() const;

    // An empty key shows text as it is; the picture is not drawn by this label.
    void Initialize(const std::string& text, Engine::SpritePtr picture, const std::string& key);
    void SetVisible(bool visible);

    static void Reflect(Engine::TypeBuilder<EventPopUpPanel>& t);

private:
    Engine::Ref<Engine::Label> _text;
};

}  // namespace TQ::UI
