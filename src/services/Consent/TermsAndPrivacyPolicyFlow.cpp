/*
 * Leads from start-up to one consent result, sent through e_onTermsAccepted. It is a state
 * machine: it waits for the beacon, the consent information and the form in that order, with Tick
 * driving it and ending waits that take too long. Errors, timeouts and a NotRequired status lead
 * to the game's own terms, which EndOfFrame settles, so the owner must keep calling both.
 */
#include "services/Consent/TermsAndPrivacyPolicyFlow.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "services/Analytics/AnalyticsServices.h"

namespace TQ::SDK {

bool TermsAndPrivacyPolicyFlow::VostrandTermsAcceptedFlag() { return Engine::PlatformStore::GetInt(TermsAcceptedKey) != 0; }
void TermsAndPrivacyPolicyFlow::VostrandTermsAcceptedFlag(bool accepted) {
    Engine::PlatformStore::SetInt(TermsAcceptedKey, accepted ? 1 : 0);
}

void TermsAndPrivacyPolicyFlow::StartFlow(double now) {
    // A second call does not restart a flow that is under way or done.
    if (_step != Step::Idle) return;
    _now = _since = now;
    _step = Step::WaitBeacon;
    // Ticking at once lets the flow go on in this same call when there is no beacon to wait for.
    Tick(now);
}

void TermsAndPrivacyPolicyFlow::Gather(double now) {
    Engine::Log::Message("[Vostrand] gather consent: {}", Engine::ToString(_consent.Status()));
    _step = Step::WaitUpdate;
    _since = now;
    _consent.RequestInfoUpdate([this](const std::optional<std::string>& error) {
        if (_step != Step::WaitUpdate) return;  // timed out before
        Engine::Log::Message("[Vostrand] consent response");
        if (error) {
            Engine::Log::Error(*error);
            ToTerms();
            return;
        }
        _step = Step::WaitForm;
        // The callback gets no time, so the last tick's is used; the form step gets a full wait of
        // its own.
        _since = _now;
        _consent.LoadAndShowFormIfRequired([this](const std::optional<std::string>& error) {
            if (_step != Step::WaitForm) return;
            Engine::Log::Message("[Vostrand] on consent information state updated");
            if (error) {
                Engine::Log::Error(*error);
                ToTerms();
                return;
            }
            // No choice was needed from the player here, so the terms decide instead of Choices().
            if (_consent.Status() == Engine::ConsentStatus::NotRequired) {
                ToTerms();
                return;
            }
            Finish(_consent.Choices().adPersonalization);
        });
    });
}

void TermsAndPrivacyPolicyFlow::Tick(double now) {
    // Set before Update, so a callback run from it stamps _since with this tick's time.
    _now = now;
    _consent.Update();
    switch (_step) {
        case Step::WaitBeacon:
            if (!_beacon || _beacon->Initialized()) {
                Gather(now);
            } else if (now - _since >= BeaconWaitSeconds) {
                Engine::Log::Error("[Vostrand] Beacon did not start within {} s; consent goes on without it", BeaconWaitSeconds);
                Gather(now);
            }
            break;
        case Step::WaitUpdate:
        case Step::WaitForm:
            // A form on screen waits for the player, however long.
            if (!_consent.FormVisible() && now - _since >= ConsentCallSeconds) {
                Engine::Log::Error("[Vostrand] The consent service did not answer within {} s", ConsentCallSeconds);
                ToTerms();
            }
            break;
        default: break;
    }
}

void TermsAndPrivacyPolicyFlow::ToTerms() {
    _step = Step::Terms;
    _termsDue = true;  // at the end of this frame
}

void TermsAndPrivacyPolicyFlow::EndOfFrame() {
    if (!_termsDue) return;
    _termsDue = false;
    const auto status = _consent.Status();
    Engine::Log::Warning("CMP CONSENT STATUS: {}", Engine::ToString(status));
    // Can also be reached after an error or timeout; a consent already obtained then still counts
    // and no panel is shown.
    if (status == Engine::ConsentStatus::Obtained) {
        VostrandTermsAcceptedFlag(true);
        Finish(_consent.Choices().adPersonalization);
        return;
    }
    if (VostrandTermsAcceptedFlag()) {
        Finish(true);
        return;
    }
    _step = Step::WaitPanel;
    _panelShown = true;
    // Without a panel callback the flow stays in WaitPanel until AcceptTerms is called.
    if (showTermsPanel) showTermsPanel();
}

void TermsAndPrivacyPolicyFlow::AcceptTerms() {
    // A second tap finds the step at Done and does not send the result again.
    if (_step != Step::WaitPanel) return;
    VostrandTermsAcceptedFlag(true);
    _panelShown = false;
    if (_beacon) _beacon->SetConsentValues(true, true, true, true);
    Finish(true);
}

// False until there is a result. An answered consent form decides by its analytics choice, which
// may differ from the ad personalization sent as hasConsent; otherwise the terms flag decides.
bool TermsAndPrivacyPolicyFlow::AnalyticsConsent() const {
    if (!_result) return false;
    if (_consent.Answered()) return _consent.Choices().analytics;
    return VostrandTermsAcceptedFlag();
}

void TermsAndPrivacyPolicyFlow::Finish(bool hasConsent) {
    _step = Step::Done;
    Engine::Log::Warning("CMP CONSENT STATUS: {}", Engine::ToString(_consent.Status()));
    // Must come before the event: a listener that asks AnalyticsConsent() would otherwise get
    // false.
    _result = hasConsent;
    e_onTermsAccepted(hasConsent);
}

}  // namespace TQ::SDK
