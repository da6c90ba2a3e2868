#pragma once
// The game's reading of the install campaign: its parts become tags the interstitial
// scheduler asks for ("IntOn3day", or "IntCD" with a number of seconds), and the install time
// from the conversion data. Refilled at every launch; nothing of it is stored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"

namespace TQ::SDK {

class GameProductionAttributesManager {
public:
    // Dynamic tag values outside this range (seconds) are parse errors.
    static constexpr double MaxDynamicParam = 86'400;

    GameProductionAttributesManager();
    ~GameProductionAttributesManager();
    GameProductionAttributesManager(const GameProductionAttributesManager&) = delete;
    GameProductionAttributesManager& operator=(const GameProductionAttributesManager&) = delete;

    static GameProductionAttributesManager* Instance() { return _instance; }

    static bool HasStaticAttributionTag(std::string_view tag);
    // Param is -1 unless a tag with the prefix carries a number.
    static bool HasDynamicAttributionTag(std::string_view prefix, float& param);
    // Now without an instance; the unset date (long past) while no data came.
    static Engine::TimePoint InstallationTime();

    // The conversion data as a JSON object; only its keys are logged.
    void onConversionDataSuccess(std::string_view data);
    void onConversionDataFail(std::string_view) {}
    void onAppOpenAttribution(std::string_view) {}
    void onAppOpenAttributionFailure(std::string_view) {}

    const std::vector<std::string>& Tags() const { return _tags; }

private:
    static inline GameProductionAttributesManager* _instance = nullptr;
    std::optional<Engine::TimePoint> _installationTime;
    std::vector<std::string> _tags;  // in the order received
};

}  // namespace TQ::SDK
