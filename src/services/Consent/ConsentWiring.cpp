/*
 * Subscribes one handler to the consent flow's result.
 */
#include "services/Consent/ConsentWiring.h"

#include "engine/services/AnalyticsBackend.h"
#include "services/Consent/TermsAndPrivacyPolicyFlow.h"
#include "services/Publisher/AdsManager.h"

namespace TQ::SDK {

void ConnectConsentFlow(TermsAndPrivacyPolicyFlow& flow, AdsManager& ads, Engine::AnalyticsBackend& backend) {
    // All three are held by reference and must outlive the subscription. AnalyticsConsent() can
    // answer here because Finish stores the result first.
    flow.e_onTermsAccepted += [&flow, &ads, &backend](bool hasConsent) {
        backend.SetCollection(flow.AnalyticsConsent());
        ads.OnTermsFlowResult(hasConsent);
    };
}

}  // namespace TQ::SDK
