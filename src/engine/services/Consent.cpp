/*
 * Keeps the player's consent choices in PlatformStore and reports back through callbacks. Requests
 * put their callback with an optional error into _due, and Update calls them later. A form request
 * holds its callback apart until Save stores the draft, closes the form and queues it.
 */
#include "engine/services/Consent.h"

#include "engine/prefs/Prefs.h"

namespace Engine {
namespace {
constexpr const char* AnsweredKey = "consent_answered";
constexpr const char* AdStorageKey = "consent_ad_storage";
constexpr const char* AdPersonalizationKey = "consent_ad_personalization";
constexpr const char* AdUserDataKey = "consent_ad_user_data";
constexpr const char* AnalyticsKey = "consent_analytics_storage";
}  // namespace

const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
        default: return "Unknown";
    }
}

bool LocalConsent::Answered() const { return PlatformStore::GetInt(AnsweredKey) == 1; }

ConsentStatus LocalConsent::Status() const {
    // _updated is not stored, so even a saved answer reads as Unknown until RequestInfoUpdate has
    // succeeded on this object.
    if (!_updated) return ConsentStatus::Unknown;
    if (!PrivacyOptionsRequired()) return ConsentStatus::NotRequired;
    return Answered() ? ConsentStatus::Obtained : ConsentStatus::Required;
}

ConsentChoices LocalConsent::Choices() const {
    if (!Answered()) return {};
    // Positional: the order must match the fields of ConsentChoices.
    return {PlatformStore::GetInt(AdStorageKey) == 1, PlatformStore::GetInt(AdPersonalizationKey) == 1,
            PlatformStore::GetInt(AdUserDataKey) == 1, PlatformStore::GetInt(AnalyticsKey) == 1};
}

void LocalConsent::Queue(Answer answer, std::optional<std::string> error) {
    // An empty callback is dropped here, because calling it in Update would throw.
    if (answer) _due.emplace_back(std::move(answer), std::move(error));
}

void LocalConsent::RequestInfoUpdate(Answer answer) {
    // Neither queues the callback nor marks the information as updated.
    if (_script.silent) return;
    if (_script.updateFails) {
        Queue(std::move(answer), "Consent information could not be updated");
        return;
    }
    _updated = true;
    Queue(std::move(answer), std::nullopt);
}

void LocalConsent::LoadAndShowFormIfRequired(Answer answer) {
    if (_script.formFails) {
        Queue(std::move(answer), "The consent form could not be loaded");
        return;
    }
    // Unknown also ends here, without a form or an error, so the information update has to succeed
    // first.
    if (Status() != ConsentStatus::Required) {
        Queue(std::move(answer), std::nullopt);
        return;
    }
    ShowPrivacyOptionsForm(std::move(answer));
}

void LocalConsent::ShowPrivacyOptionsForm(Answer answer) {
    // After an earlier answer the form opens with the stored choices.
    _draft = Choices();  // all off until the player turns them on
    _formVisible = true;
    _formAnswer = std::move(answer);
}

void LocalConsent::Store(const ConsentChoices& c) {
    PlatformStore::SetInt(AdStorageKey, c.adStorage ? 1 : 0);
    PlatformStore::SetInt(AdPersonalizationKey, c.adPersonalization ? 1 : 0);
    PlatformStore::SetInt(AdUserDataKey, c.adUserData ? 1 : 0);
    PlatformStore::SetInt(AnalyticsKey, c.analytics ? 1 : 0);
    // The flag goes last, so the choices are in place before Choices starts to read them.
    PlatformStore::SetInt(AnsweredKey, 1);
}

void LocalConsent::AcceptAll() {
    _draft = ConsentChoices::All();
    Save();
}

void LocalConsent::RejectAll() {
    _draft = {};
    Save();
}

void LocalConsent::Save() {
    // With no form open nothing is stored; AcceptAll and RejectAll then change only the draft.
    if (!_formVisible) return;
    Store(_draft);
    _formVisible = false;
    Queue(std::move(_formAnswer), std::nullopt);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    _formAnswer = nullptr;
}

void LocalConsent::Update() {
    // Taken out of the member first, so a callback can make a new request without disturbing the
    // loop; that one is answered by the next Update.
    auto due = std::move(_due);
    _due.clear();
    for (auto& [answer, error] : due) answer(error);
}

}  // namespace Engine
