/*
 * Shows a message dialog and finds the scene's one on request. Show fills the widgets, opens the
 * panel and, when no header was given, starts a look-up that replaces the authored header text
 * once it is translated. Close switches the panel off, raises OnMenuActive and then runs the
 * stored callback.
 */
#include "framework/UI/ConfirmationPanel/InformationPanel.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/UI/Base/LocalizationTables.h"

namespace TQ::UI {

ENGINE_TYPE(TQ::UI::InformationPanel, "TQ.UI.InformationPanel", TQ::UI::UIPanel);

Engine::WeakRef<InformationPanel> InformationPanel::_instance;

void InformationPanel::Reflect(Engine::TypeBuilder<InformationPanel>& t) {
    t.Field("_attention", &InformationPanel::_attention)
        .Field("_itemImage", &InformationPanel::_itemImage)
        .Field("_messageText", &InformationPanel::_messageText)
        .Field("_headerText", &InformationPanel::_headerText)
        .Field("_closeButton", &InformationPanel::_closeButton);
}

InformationPanel* InformationPanel::Instance() {
    // The weak reference yields null once the panel is destroyed, so the next call searches again.
    // Without a runtime the result is null and a later call retries.
    if (auto* known = _instance.Get()) return known;
    Engine::Runtime* runtime = Engine::Runtime::Current();
    _instance = runtime ? runtime->FindObjectOfType<InformationPanel>(true) : nullptr;
    return _instance.Get();
}

void InformationPanel::Awake() {
    Engine::WeakRef<InformationPanel> self(this);
    if (auto* b = _closeButton.Get()) b->onClick.Add([self] { if (auto* p = self.Get()) p->Close(); });
}

void InformationPanel::Show(std::optional<std::string> header, const std::string& message, Engine::SpritePtr picture,
                            std::function<void()> callback) {
    Engine::Label* headerLabel = _headerText.Get();
    Engine::Label* messageLabel = _messageText.Get();
    Engine::Image* image = _itemImage.Get();
    // A missing widget is logged but does not stop the dialog; each widget is checked again before
    // use.
    if (!headerLabel || !messageLabel || !image)
        Engine::Log::Error("InformationPanel {} lacks its header, message or image widget", Name());
    // Stops the look-up of an earlier Show, whose late result would otherwise overwrite the header
    // set below. Zero means that no look-up is recorded.
    if (_headerLookUp) StopSequence(_headerLookUp);
    _headerLookUp = 0;
    // The raw _attention text stands in until the look-up delivers. A header that is given but
    // empty counts as given and is shown empty.
    if (headerLabel) headerLabel->SetText(header ? *header : _attention);
    if (messageLabel) messageLabel->SetText(message);
    if (image) image->SetSprite(std::move(picture));
    _callback = std::move(callback);
    // Must come before StartSequence below, since the look-up is tied to this host being active.
    if (auto* panel = Panel()) panel->SetActive(true);
    if (!header && headerLabel && !_attention.empty()) {
        Engine::WeakRef<Engine::Label> label(headerLabel);
        auto op = Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, _attention);
        _headerLookUp = StartSequence(Engine::Localization::WhenDone(op, [label](const std::string& text) {
                                          if (auto* l = label.Get()) l->SetText(text);
                                      }),
                                      Engine::SequenceStop::WhenHostInactive);
    }
    OnMenuActive(PanelKey, true, this);
}

void InformationPanel::Close() {
    if (auto* panel = Panel()) panel->SetActive(false);
    OnMenuActive(PanelKey, false, this);
    // Runs a copy, because the callback may call Show and so replace _callback while it is still
    // executing.
    if (auto callback = _callback) callback();
}

}  // namespace TQ::UI
