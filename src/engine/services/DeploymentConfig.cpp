/*
 * Builds the deployment settings in layers: built-in defaults, then a JSON file, then environment
 * variables. Text settings with rules go through the same Set functions from both sources. A
 * refused value is logged and leaves the one before it, so a bad variable falls back to the file's
 * value or the default.
 */
#include "engine/services/DeploymentConfig.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <deque>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Browser.h"

namespace Engine {
namespace {

bool IsLoadOutcome(const std::string& s) { return s == "fill" || s == "fail" || s == "nofill"; }

void SetProbe(DeploymentConfig& c, const std::string& v) {
    const bool web = v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
    if (web && Browser::IsAllowed(v)) c.probeAddress = v;
    else Log::Warning("Deployment: the probe address must be an http or https address; keeping {}", c.probeAddress);
}

void SetRegion(DeploymentConfig& c, const std::string& v) {
    if (v == "required" || v == "not_required") c.consentRegion = v;
    else Log::Warning("Deployment: the consent region is \"required\" or \"not_required\"; keeping {}", c.consentRegion);
}

void SetNotifications(DeploymentConfig& c, const std::string& v) {
    if (v == "server" || v == "denied") c.notifications = v;
    else Log::Warning("Deployment: notifications are \"server\" or \"denied\"; keeping {}", c.notifications);
}

// All or nothing: one bad entry keeps the previous list, while an empty list passes and replaces
// it.
void SetLoads(DeploymentConfig& c, const std::vector<std::string>& list) {
    for (const auto& s : list)
        if (!IsLoadOutcome(s)) {
            // Cut to 40 characters, so a long value cannot flood the log.
            Log::Warning("Deployment: a mediation load is fill, fail or nofill, not {}", s.substr(0, 40));
            return;
        }
    c.mediation.loads = list;
}

// A host name: letters, digits, '-' and '.', nothing that changes the address around it.
void SetHost(DeploymentConfig& c, const std::string& v) {
    // One to 253 characters pass. A port or path does not: "host:8080" fails on its colon.
    bool ok = !v.empty() && v.size() <= 253;
    for (char ch : v) ok = ok && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '.');
    if (ok) c.storeHost = v;
    else Log::Warning("Deployment: the store host must be a plain host name; keeping {}", c.storeHost);
}

void SetApplicationId(DeploymentConfig& c, const std::string& v) {
    // Unlike a host name, this takes an underscore but no hyphen: "my_app.demo" passes, "my-app"
    // does not.
    bool ok = !v.empty() && v.size() <= 200;
    for (char ch : v) ok = ok && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.');
    if (ok) c.applicationId = v;
    else Log::Warning("Deployment: the application id is letters, digits, '_' and '.'; keeping {}", c.applicationId);
}

void SetStorePurchases(DeploymentConfig& c, const std::vector<std::string>& list) {
    // Collected apart from the config, so a bad entry halfway leaves the earlier purchases whole.
    std::deque<StoreOutcome> outcomes;
    for (const auto& s : list) {
        auto o = ParseStoreOutcome(s);
        if (!o) {
            Log::Warning("Deployment: a store purchase is buy, cancel, decline, pending or twice, not {}", s.substr(0, 40));
            return;
        }
        outcomes.push_back(*o);
    }
    c.store.purchases = std::move(outcomes);
}

// Empty entries in the middle are kept, a trailing comma adds none: "a,,b" gives "a", "" and "b",
// while "a," gives just "a". Spaces are not trimmed, so "fill, fail" yields " fail", which
// SetLoads refuses along with the whole list.
std::vector<std::string> SplitCommas(std::string_view rest) {
    std::vector<std::string> list;
    while (!rest.empty()) {
        auto cut = rest.find(',');
        list.emplace_back(rest.substr(0, cut));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return list;
}

// Accepts the text only when all of it is a number within the inclusive range; "5s" fails because
// parsing stops before the end. from_chars also reads "inf" and "nan", and nan would slip through
// both range comparisons, hence the isfinite test.
std::optional<double> Number(const std::string& text, double min, double max) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v) || v < min || v > max) return std::nullopt;
    return v;
}

void ReadFile(DeploymentConfig& c, const std::filesystem::path& file) {
    std::ifstream in(file);
    // Having no file is a normal case, so the defaults stay without a warning.
    if (!in) return;
    // With exceptions turned off, broken JSON comes back as a discarded value, tested next.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("Deployment: {} is not a JSON object; using the defaults", file.string());
        return;
    }
    // A value of the wrong type counts as absent and is passed over without a message.
    auto str = [&](const char* k) -> std::optional<std::string> {
        if (j.contains(k) && j[k].is_string()) return j[k].get<std::string>();
        return std::nullopt;
    };
    if (auto v = str("probe_address")) SetProbe(c, *v);
    if (auto v = str("consent_region")) SetRegion(c, *v);
    if (auto v = str("notifications")) SetNotifications(c, *v);
    if (auto v = str("campaign")) c.campaign = *v;
    if (auto v = str("media_source")) c.mediaSource = *v;
    if (auto v = str("store_host")) SetHost(c, *v);
    if (auto v = str("application_id")) SetApplicationId(c, *v);
    // The key says "fails" while the field says "succeeds", hence the negation.
    if (j.contains("store_init_fails") && j["store_init_fails"].is_boolean()) c.store.initSucceeds = !j["store_init_fails"].get<bool>();
    if (j.contains("store_purchases") && j["store_purchases"].is_array()) {
        std::vector<std::string> list;
        // A non-string entry is passed on as "?", so it reaches the check in SetStorePurchases
        // instead of vanishing from the list.
        for (const auto& e : j["store_purchases"]) list.push_back(e.is_string() ? e.get<std::string>() : std::string("?"));
        SetStorePurchases(c, list);
    }
    // Numbers from the file are pulled into range: 5000 becomes 3600 and -1 becomes 0. The
    // matching environment variable is refused outside the range instead.
    if (j.contains("attribution_delay") && j["attribution_delay"].is_number())
        c.attributionDelaySeconds = std::clamp(j["attribution_delay"].get<double>(), 0.0, 3600.0);
    if (j.contains("mediation") && j["mediation"].is_object()) {
        const auto& m = j["mediation"];
        // Needs a JSON integer, so 2.0 is passed over here, though the environment variable
        // accepts it.
        if (m.contains("init_failures") && m["init_failures"].is_number_integer())
            c.mediation.initFailures = std::clamp(m["init_failures"].get<int>(), 0, 1000);
        // This delay and display_fails below can be set only in the file; Load reads no variable
        // for them.
        if (m.contains("load_delay") && m["load_delay"].is_number())
            c.mediation.loadDelaySeconds = std::clamp(m["load_delay"].get<double>(), 0.0, 600.0);
        if (m.contains("watch_seconds") && m["watch_seconds"].is_number())
            c.mediation.watchSeconds = std::clamp(m["watch_seconds"].get<double>(), 0.0, 600.0);
        if (m.contains("display_fails") && m["display_fails"].is_boolean()) c.mediation.displayFails = m["display_fails"].get<bool>();
        if (m.contains("loads") && m["loads"].is_array()) {
            // Here too a non-string becomes "?", which IsLoadOutcome refuses, so a single one
            // discards the list.
            std::vector<std::string> list;
            for (const auto& e : m["loads"])
                list.push_back(e.is_string() ? e.get<std::string>() : std::string("?"));
            SetLoads(c, list);
        }
    }
}

}  // namespace

DeploymentConfig DeploymentConfig::Load(const std::filesystem::path& dataDirectory, const Environment& environment) {
    // An empty lookup function means the process environment. The value is copied into a string,
    // as the pointer from getenv may not survive later changes to the environment.
    Environment env = environment ? environment : [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        if (!v) return std::nullopt;
        return std::string(v);
    };
    DeploymentConfig c;
    // Must run before the variables are read, since later assignments win.
    ReadFile(c, dataDirectory / FileName);
    if (auto v = env("ORB_PROBE_ADDRESS")) SetProbe(c, *v);
    if (auto v = env("ORB_CONSENT_REGION")) SetRegion(c, *v);
    if (auto v = env("ORB_NOTIFICATIONS")) SetNotifications(c, *v);
    // Taken without checks. A variable that is set but empty still counts as present and clears
    // the file's campaign.
    if (auto v = env("ORB_CAMPAIGN")) c.campaign = *v;
    if (auto v = env("ORB_MEDIA_SOURCE")) c.mediaSource = *v;
    if (auto v = env("ORB_ATTRIBUTION_DELAY")) {
        if (auto n = Number(*v, 0, 3600)) c.attributionDelaySeconds = *n;
        else Log::Warning("Deployment: ORB_ATTRIBUTION_DELAY is not a number of seconds");
    }
    if (auto v = env("ORB_MEDIATION_INIT_FAILURES")) {
        // Parsed as a double and then tested for being whole: "3" and "3.0" pass, "2.5" does not.
        if (auto n = Number(*v, 0, 1000); n && *n == std::floor(*n)) c.mediation.initFailures = static_cast<int>(*n);
        else Log::Warning("Deployment: ORB_MEDIATION_INIT_FAILURES is not a whole number");
    }
    if (auto v = env("ORB_MEDIATION_WATCH_SECONDS")) {
        if (auto n = Number(*v, 0, 600)) c.mediation.watchSeconds = *n;
        else Log::Warning("Deployment: ORB_MEDIATION_WATCH_SECONDS is not a number of seconds");
    }
    // Replaces the file's list as a whole; the two are not merged.
    if (auto v = env("ORB_MEDIATION_LOADS")) SetLoads(c, SplitCommas(*v));
    if (auto v = env("ORB_STORE_HOST")) SetHost(c, *v);
    if (auto v = env("ORB_APPLICATION_ID")) SetApplicationId(c, *v);
    if (auto v = env("ORB_STORE_INIT")) {
        // Other spellings, such as "OK", leave the setting as it was.
        if (*v == "ok" || *v == "fail") c.store.initSucceeds = *v == "ok";
        else Log::Warning("Deployment: ORB_STORE_INIT is ok or fail");
    }
    if (auto v = env("ORB_STORE_PURCHASES")) SetStorePurchases(c, SplitCommas(*v));
    return c;
}

}  // namespace Engine
