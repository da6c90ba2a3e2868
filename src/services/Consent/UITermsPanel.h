#pragma once
// The terms panel: the game's terms and privacy note with a link to the note and one
// "Accept" button, shown by the consent flow until the player accepts once.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace TQ::SDK {

class UITermsPanel : public Engine::Component {
public:
    UITermsPanel() = default;

    // onAccept runs once when the player accepts; the panel hides then.
    void Show(std::function<void()> onAccept);
    bool IsShown() const;

    void Awake() override;

    static void Reflect(Engine::TypeBuilder<UITermsPanel>& t);

private:
    Engine::Ref<Engine::GameObject> _panel;
    Engine::Ref<Engine::Button> _accept;
    Engine::Ref<Engine::Button> _privacyLink;
    std::string _url;
    std::function<void()> _onAccept;
};

}  // namespace TQ::SDK
