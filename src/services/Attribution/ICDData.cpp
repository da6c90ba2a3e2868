/*
 * Decides from a campaign's cooldowns whether an interstitial may show, and turns the record into
 * campaign text, log text and JSON and back. The cooldown checks only compare fields with one
 * Moment, so a caller can pass its own times; IsShowConditionsMet joins them with the tutorial
 * rule. No check changes the record: lowering the remaining play time and setting
 * tutorialCompleted is up to its holder.
 */
#include "services/Attribution/ICDData.h"

#include <fmt/format.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace TQ::SDK {

ICDData::Moment ICDData::Moment::Now() {
    return {Engine::Time::RealtimeSinceStartup(), Engine::Time::GameTime(), Engine::Clock::UtcNow()};
}

// lastInterTime must be on the gameTime clock, since the last check subtracts it from
// now.gameTime; the session check uses sinceStart instead.
bool ICDData::IsShowConditionsMet(double lastInterTime, const Moment& now) const {
    if (tutorialRequired && !tutorialCompleted) return false;
    if (!IsGeneralCooldownElapsed(now)) return false;
    return IsSessionCooldownElapsed(now) && IsCooldownBetweenElapsed(lastInterTime, now);
}

// Both conditions must hold. A remainder of 40 blocks until 40 s into this run; a set date must
// then also lie strictly in the past.
bool ICDData::IsGeneralCooldownElapsed(const Moment& now) const {
    if (now.sinceStart < generalCooldownPlaytimeRemained) return false;
    return !generalStart || *generalStart < now.utcNow;
}

// A negative value, which GetCampaignString leaves out as absent, passes at once.
bool ICDData::IsSessionCooldownElapsed(const Moment& now) const { return now.sinceStart >= cooldownSession; }

// Strict: with a cooldown of 30, exactly 30 s after the last one is still too soon.
bool ICDData::IsCooldownBetweenElapsed(double lastInterTime, const Moment& now) const {
    return now.gameTime - lastInterTime > cooldownBetween;
}

// installationTime must be the one the date was built from, or the first number changes. A date
// one day after it, with session 60 and between 30, gives "ICD_86400_60_30".
std::string ICDData::GetCampaignString(std::string_view prefix, Engine::TimePoint installationTime) const {
    std::string first;
    // A date rule keeps the general cooldown at 0, so it is asked first: the text gives back
    // the seconds it was parsed from.
    if (generalStart) {
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(*generalStart - installationTime).count();
        first = std::to_string(seconds);
    } else if (cooldownGeneral >= 0) {
        first = std::to_string(cooldownGeneral);
    } else if (tutorialRequired) {
        first = "-1";
    } else {
        Engine::Log::Error("Parsing Error! {}", ToString());
        return "Error";
    }
    std::string out = fmt::format("{}_{}", prefix, first);
    // The parts are told apart by position, so a between value without a session value is dropped.
    if (cooldownSession >= 0) {
        out += fmt::format("_{}", cooldownSession);
        if (cooldownBetween >= 0) out += fmt::format("_{}", cooldownBetween);
    }
    return out;
}

std::string ICDData::ToString() const {
    return fmt::format(
        "ICDData cooldownGeneral={} cooldownSession={} cooldownBetween={} tutorialRequired={} generalStart={} "
        "generalCooldownPlaytimeRemained={} tutorialCompleted={}",
        cooldownGeneral, cooldownSession, cooldownBetween, tutorialRequired,
        generalStart ? Engine::ToIso8601(*generalStart) : std::string("unset"), generalCooldownPlaytimeRemained,
        tutorialCompleted);
}

std::string ICDData::ToJson() const {
    nlohmann::ordered_json j;
    j["cooldownGeneral"] = cooldownGeneral;
    j["cooldownSession"] = cooldownSession;
    j["cooldownBetween"] = cooldownBetween;
    j["tutorialRequired"] = tutorialRequired;
    // An unset date is written as null, because FromJson rejects a record that lacks the key.
    j["generalStart"] = generalStart ? nlohmann::ordered_json(Engine::ToIso8601(*generalStart)) : nullptr;
    j["generalCooldownPlaytimeRemained"] = generalCooldownPlaytimeRemained;
    j["tutorialCompleted"] = tutorialCompleted;
    return j.dump();
}

std::optional<ICDData> ICDData::FromJson(std::string_view text) {
    // With exceptions off, broken text gives a discarded value instead of a throw.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto isInt = [&](const char* k) { return j.contains(k) && j[k].is_number_integer(); };
    auto isBool = [&](const char* k) { return j.contains(k) && j[k].is_boolean(); };
    // Types are checked before any get, which would throw on a mismatch. The three cooldowns must
    // be integers: 60 passes, 60.0 does not.
    if (!isInt("cooldownGeneral") || !isInt("cooldownSession") || !isInt("cooldownBetween") ||
        !isBool("tutorialRequired") || !isBool("tutorialCompleted") || !j.contains("generalStart") ||
        !j.contains("generalCooldownPlaytimeRemained") || !j["generalCooldownPlaytimeRemained"].is_number())
        return std::nullopt;
    ICDData d;
    d.cooldownGeneral = j["cooldownGeneral"].get<int>();
    d.cooldownSession = j["cooldownSession"].get<int>();
    d.cooldownBetween = j["cooldownBetween"].get<int>();
    d.tutorialRequired = j["tutorialRequired"].get<bool>();
    d.tutorialCompleted = j["tutorialCompleted"].get<bool>();
    d.generalCooldownPlaytimeRemained = j["generalCooldownPlaytimeRemained"].get<float>();
    const auto& start = j["generalStart"];
    if (start.is_string()) {
        d.generalStart = Engine::ParseIso8601(start.get<std::string>());
        // An unreadable date rejects the whole record; dropping just the date would lift that
        // rule.
        if (!d.generalStart) return std::nullopt;
    } else if (!start.is_null()) {
        return std::nullopt;
    }
    return d;
}

}  // namespace TQ::SDK
