/*
 * Resolves the dialog, either the one given or the one in the host's UI container, then starts a
 * sequence that waits for two localized texts and opens it. If no dialog is found, an error is
 * logged and answer is never called.
 */
#include "screens/Upgrades/ResetTypeDialog.h"

#include <memory>
#include <string>

#include "engine/l10n/Localization.h"
#include "engine/scene/Component.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/UI/Base/LocalizationTables.h"
#include "framework/UI/Base/UIContainer.h"
#include "framework/UI/ConfirmationPanel/ConfirmationPanel.h"

namespace TQ::UI {

namespace {
// Both arguments are taken by value, since the coroutine runs on after Ask has returned.
Engine::Sequence LookUpAndShow(Engine::WeakRef<ConfirmationPanel> dialog, std::function<void(bool)> answer) {
    auto message = Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, ResetTypeDialog::MessageKey);
    auto yes = Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, ResetTypeDialog::AnswerKey);
    while (!message->IsDone() || !yes->IsDone()) co_await Engine::NextFrame();
    // The dialog may have been destroyed during the wait; then nothing opens and answer is
    // dropped.
    if (auto* panel = dialog.Get()) panel->Show(message->Result(), yes->Result(), std::move(answer), nullptr);
}
}  // namespace

void ResetTypeDialog::Ask(Engine::Component& host, ConfirmationPanel* dialog, std::function<void(bool)> answer) {
    if (!dialog)
        if (auto* container = host.gameObject()->GetComponentInParent<UIContainer>()) dialog = container->GetElementByType<ConfirmationPanel>();
    if (!dialog) {
        Engine::Log::Error("{} found no confirmation dialog", host.gameObject()->Name());
        return;
    }
    host.StartSequence(LookUpAndShow(Engine::WeakRef<ConfirmationPanel>(dialog), std::move(answer)),
                       Engine::SequenceStop::WhenHostInactive);
}

}  // namespace TQ::UI
