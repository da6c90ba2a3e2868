#pragma once
// The shared yes/no dialog ("confirmation_panel"). Show fills the widgets that exist and
// opens it; the confirm and cancel buttons close it and then answer true or false. The
// answer callback is kept until the next Show with arguments.
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "framework/UI/Base/UIPanel.h"

namespace Engine {
class Button;
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

class ConfirmationPanel : public UIPanel {
public:
    static constexpr const char* PanelKey = "confirmation_panel";
    using Callback = std::function<void(bool)>;

    ConfirmationPanel() = default;

    void Show(const std::string& message, const std::string& answer, Callback callback, Engine::SpritePtr picture);
    void Show() override;
    void Hide() override;
    // The panel closes before the answer runs, so an answer may open the next dialog.
    void Confirm();
    void Cancel();

    void Awake() override;

    static void Reflect(Engine::TypeBuilder<ConfirmationPanel>& t);

private:
    void Answer(bool confirmed);

    Engine::Ref<Engine::Image> _itemImage;
    Engine::Ref<Engine::Label> _messageText;
    Engine::Ref<Engine::Label> _answerText;
    Callback _callback;
    // The two buttons of the dialog, wired to Confirm and Cancel when it wakes.
    Engine::Ref<Engine::Button> _confirmButton;
    Engine::Ref<Engine::Button> _cancelButton;
};

}  // namespace TQ::UI
