#pragma once
// The privacy-consent service, local: a region from configuration ("required" by default, or
// "not_required"), an information update, the four statuses, and a consent form that waits
// for the player (four choices, all off until turned on) and keeps the answer in the
// platform store, so a save reset keeps it. Answers come from Update, never inside the call.
// A script makes the update or the form fail, or never answer.
#include <functional>
#include <optional>
#include <vector>
#include <string>

namespace Engine {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* ToString(ConsentStatus status);

struct ConsentChoices {
    bool adStorage = false;
    bool adPersonalization = false;
    bool adUserData = false;
    bool analytics = false;
    static ConsentChoices All() { return {true, true, true, true}; }
};

struct ConsentScript {
    std::string region = "required";  // or "not_required"
    bool updateFails = false;
    bool formFails = false;
    bool silent = false;  // the update never answers
};

class LocalConsent {
public:
    using Answer = std::function<void(const std::optional<std::string>& error)>;
    using Script = ConsentScript;

    explicit LocalConsent(Script script = {}) : _script(std::move(script)) {}

    ConsentStatus Status() const;
    bool PrivacyOptionsRequired() const { return _script.region == "required"; }
    ConsentChoices Choices() const;
    bool Answered() const;

    void RequestInfoUpdate(Answer answer);
    // Shows the form when the region requires one and the player has not answered yet.
    void LoadAndShowFormIfRequired(Answer answer);
    void ShowPrivacyOptionsForm(Answer answer);

    // The form, as the player works it.
    bool FormVisible() const { return _formVisible; }
    ConsentChoices& Draft() { return _draft; }
    void AcceptAll();
    void RejectAll();
    void Save();  // the draft as it stands

    void Update();

private:
    void Store(const ConsentChoices& choices);
    void Queue(Answer answer, std::optional<std::string> error);

    Script _script;
    bool _updated = false;
    bool _formVisible = false;
    ConsentChoices _draft;
    Answer _formAnswer;
    std::vector<std::pair<Answer, std::optional<std::string>>> _due;
};

}  // namespace Engine
