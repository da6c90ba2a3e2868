#pragma once
// The shared message dialog ("information"): a header, a message and a picture; the close
// button closes it and then runs the close callback. The argument-less Show and Hide do
// nothing on this panel.
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/WeakRef.h"
#include "engine/scene/SequenceRunner.h"
#include "engine/ui/Sprite.h"
#include "framework/UI/Base/UIPanel.h"

namespace Engine {
class Button;
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

class InformationPanel : public UIPanel {
public:
    static constexpr const char* PanelKey = "information";

    InformationPanel() = default;

    // The panel of the scene (switched-off objects included), remembered once found.
    static InformationPanel* Instance();

    // Without a header the authored _attention text (a string-table key or plain text) is used.
    void Show(std::optional<std::string> header, const std::string& message, Engine::SpritePtr picture,
              std::function<void()> callback);
    void Show() override {}
    void Hide() override {}
    // The panel closes before the callback runs, so the callback may open the next message.
    void Close();

    void Awake() override;

    static void Reflect(Engine::TypeBuilder<InformationPanel>& t);

private:
    static Engine::WeakRef<InformationPanel> _instance;

    std::string _attention;
    Engine::Ref<Engine::Image> _itemImage;
    Engine::Ref<Engine::Label> _messageText;
    Engine::Ref<Engine::Label> _headerText;
    std::function<void()> _callback;
    Engine::Ref<Engine::Button> _closeButton;
    Engine::SequenceId _headerLookUp = 0;
};

}  // namespace TQ::UI
