/*
 * Runs a yes/no question from opening to answer. Show with arguments stores the callback and fills
 * the widgets, then opens the panel through the plain Show. A button click goes through Confirm or
 * Cancel into Answer, which hides the panel and passes the result to the stored callback.
 */
#include "framework/UI/ConfirmationPanel/ConfirmationPanel.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace TQ::UI {

ENGINE_TYPE(TQ::UI::ConfirmationPanel, "TQ.UI.ConfirmationPanel", TQ::UI::UIPanel);

void ConfirmationPanel::Reflect(Engine::TypeBuilder<ConfirmationPanel>& t) {
    t.Field("_itemImage", &ConfirmationPanel::_itemImage)
        .Field("_messageText", &ConfirmationPanel::_messageText)
        .Field("_answerText", &ConfirmationPanel::_answerText)
        .Field("_confirmButton", &ConfirmationPanel::_confirmButton)
        .Field("_cancelButton", &ConfirmationPanel::_cancelButton);
}

void ConfirmationPanel::Awake() {
    // The handlers hold a weak reference, so a click arriving after the panel is gone does
    // nothing.
    Engine::WeakRef<ConfirmationPanel> self(this);
    if (auto* b = _confirmButton.Get()) b->onClick.Add([self] { if (auto* p = self.Get()) p->Confirm(); });
    if (auto* b = _cancelButton.Get()) b->onClick.Add([self] { if (auto* p = self.Get()) p->Cancel(); });
}

void ConfirmationPanel::Show(const std::string& message, const std::string& answer, Callback callback,
                             Engine::SpritePtr picture) {
    // Stored before the panel opens, because opening raises OnMenuActive and its listeners may
    // already answer.
    _callback = std::move(callback);
    if (auto* image = _itemImage.Get()) image->SetSprite(std::move(picture));
    if (auto* label = _messageText.Get()) label->SetText(message);
    if (auto* label = _answerText.Get()) label->SetText(answer);
    Show();
}

void ConfirmationPanel::Show() { SetShown(PanelKey, true); }

void ConfirmationPanel::Hide() { SetShown(PanelKey, false); }

void ConfirmationPanel::Confirm() { Answer(true); }

void ConfirmationPanel::Cancel() { Answer(false); }

void ConfirmationPanel::Answer(bool confirmed) {
    // Listeners of OnMenuActive hear of the closing before the callback runs. An empty callback
    // just closes the dialog.
    Hide();
    // A copy: the answer may show the dialog again with a new callback.
    if (Callback callback = _callback) callback(confirmed);
}

}  // namespace TQ::UI
