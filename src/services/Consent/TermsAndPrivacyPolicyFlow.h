#pragma once
// Settles privacy consent and the game's terms before any ad or analytics service starts:
// waits for the second analytics service (at most 5 s), asks the consent service for an
// update and its form (each call at most 10 s while no form waits for the player), and
// otherwise shows the terms panel until the player accepts once. The result is the consent
// the service recorded (ad personalization granted), or the accepted terms where no form
// applies. A time-out or an error is logged and goes to the terms step.
//   StartFlow(now)  Tick(now) each frame  EndOfFrame() at the frame's end  AcceptTerms()
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/services/Consent.h"

namespace TQ::SDK {

class BeaconComp;

class TermsAndPrivacyPolicyFlow {
public:
    static constexpr const char* TermsAcceptedKey = "UserAcceptTerms";
    static constexpr double BeaconWaitSeconds = 5;
    static constexpr double ConsentCallSeconds = 10;

    TermsAndPrivacyPolicyFlow(Engine::LocalConsent& consent, BeaconComp* beacon) : _consent(consent), _beacon(beacon) {}

    static bool VostrandTermsAcceptedFlag();
    static void VostrandTermsAcceptedFlag(bool accepted);

    Engine::Event<bool> e_onTermsAccepted;
    // Shows the terms panel; the panel calls AcceptTerms.
    std::function<void()> showTermsPanel;

    void StartFlow(double now);
    void Tick(double now);
    void EndOfFrame();
    void AcceptTerms();

    bool PanelShown() const { return _panelShown; }
    const std::optional<bool>& Result() const { return _result; }
    // Whether analytics may collect after the result: the form's analytics choice where the
    // region requires a form, else the accepted terms.
    bool AnalyticsConsent() const;

private:
    enum class Step { Idle, WaitBeacon, WaitUpdate, WaitForm, Terms, WaitPanel, Done };
    void Gather(double now);
    void ToTerms();
    void Finish(bool hasConsent);

    Engine::LocalConsent& _consent;
    BeaconComp* _beacon;
    Step _step = Step::Idle;
    double _since = 0;
    double _now = 0;
    bool _termsDue = false;
    bool _panelShown = false;
    std::optional<bool> _result;
};

}  // namespace TQ::SDK
