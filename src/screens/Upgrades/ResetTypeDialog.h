#pragma once
// The question both upgrade panels ask before a region's type is reset: the shared
// confirmation dialog with the localized "[AreYouSure]" and "[Yes]".
#include <functional>

namespace Engine {
class Component;
}

namespace TQ::UI {

class ConfirmationPanel;

class ResetTypeDialog {
public:
    static constexpr const char* MessageKey = "[AreYouSure]";
    static constexpr const char* AnswerKey = "[Yes]";

    // Looks both texts up (a missing one shows its key) on the host's sequences, then opens
    // the dialog with the answer callback. Without a dialog given, the one of the host's UI
    // container.
    static void Ask(Engine::Component& host, ConfirmationPanel* dialog, std::function<void(bool)> answer);
};

}  // namespace TQ::UI
