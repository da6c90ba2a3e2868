/*
 * Shows the terms panel and reports the player's acceptance through a callback. Show stores the
 * callback and activates the panel; the listener that Awake puts on the accept button hides the
 * panel and runs it. The link button opens _url through the running platform and leaves the panel
 * and the callback as they are.
 */
#include "services/Consent/UITermsPanel.h"

#include <utility>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"

namespace TQ::SDK {

// A second call before the player accepts replaces the earlier callback, which then never runs.
void UITermsPanel::Show(std::function<void()> onAccept) {
    _onAccept = std::move(onAccept);
    if (auto* panel = _panel.Get()) panel->SetActive(true);
}

bool UITermsPanel::IsShown() const {
    auto* panel = _panel.Get();
    return panel && panel->ActiveSelf();
}

void UITermsPanel::Awake() {
    Engine::WeakRef<UITermsPanel> self(this);
    if (auto* accept = _accept.Get())
        accept->onClick.Add([self] {
            auto* terms = self.Get();
            if (!terms) return;
            if (auto* panel = terms->_panel.Get()) panel->SetActive(false);
            // The callback is taken out before it runs: a second click finds none, and a callback
            // that calls Show again keeps its new one.
            if (auto onAccept = std::exchange(terms->_onAccept, nullptr)) onAccept();
        });
    if (auto* link = _privacyLink.Get())
        link->onClick.Add([self] {
            auto* terms = self.Get();
            if (terms && !terms->_url.empty())
                if (auto* runtime = Engine::Runtime::Current()) runtime->Platform().OpenURL(terms->_url);
        });
}

void UITermsPanel::Reflect(Engine::TypeBuilder<UITermsPanel>& t) {
    t.Field("_panel", &UITermsPanel::_panel)
        .Field("_accept", &UITermsPanel::_accept)
        .Field("_privacyLink", &UITermsPanel::_privacyLink)
        .Field("_url", &UITermsPanel::_url);
}

}  // namespace TQ::SDK

ENGINE_TYPE(TQ::SDK::UITermsPanel, "TQ.SDK.UITermsPanel", Engine::Component);
