#pragma once
// Interstitial cooldowns that came with the install's campaign ("..._ICD_first_session_between"):
// play time before the very first interstitial (-1: only after the tutorial), time from start
// before the first of a run, time between two, and an absolute earliest date. Stored (as JSON,
// the fields in this order) by AttributorSetup; the remaining play time is carried across runs.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace TQ::SDK {

class ICDData {
public:
    // The times the show rules compare with; Now() reads the engine's clocks.
    struct Moment {
        double sinceStart = 0;  // unscaled seconds since application start
        double gameTime = 0;
        Engine::TimePoint utcNow{};
        static Moment Now();
    };

    int cooldownGeneral = 0;
    int cooldownSession = 0;
    int cooldownBetween = 0;
    bool tutorialRequired = false;
    std::optional<Engine::TimePoint> generalStart;
    float generalCooldownPlaytimeRemained = 0;
    bool tutorialCompleted = false;

    ICDData() = default;
    ICDData(const ICDData&) = default;
    ICDData& operator=(const ICDData&) = default;

    bool IsShowConditionsMet(double lastInterTime, const Moment& now = Moment::Now()) const;
    bool IsGeneralCooldownElapsed(const Moment& now = Moment::Now()) const;
    bool IsSessionCooldownElapsed(const Moment& now = Moment::Now()) const;
    bool IsCooldownBetweenElapsed(double lastInterTime, const Moment& now = Moment::Now()) const;

    // "ICD_120_60_30"; "Error" (logged) when the record has no first value.
    std::string GetCampaignString(std::string_view prefix, Engine::TimePoint installationTime) const;
    std::string ToString() const;

    std::string ToJson() const;
    // Nullopt when the text is not a record of this shape.
    static std::optional<ICDData> FromJson(std::string_view text);
};

}  // namespace TQ::SDK
