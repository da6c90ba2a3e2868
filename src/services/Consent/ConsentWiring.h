#pragma once
// Hands the consent flow's result on: analytics collection first (on only with analytics
// consent; what waited is written or dropped), then the ads manager, which tells the
// mediation and starts analytics.
namespace Engine {
class AnalyticsBackend;
}

namespace TQ::SDK {

class AdsManager;
class TermsAndPrivacyPolicyFlow;

void ConnectConsentFlow(TermsAndPrivacyPolicyFlow& flow, AdsManager& ads, Engine::AnalyticsBackend& backend);

}  // namespace TQ::SDK
