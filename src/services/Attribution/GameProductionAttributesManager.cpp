/*
 * Turns the attribution callback's JSON into a list of campaign tags and an install time, which
 * static queries then read through the current instance. onConversionDataSuccess has to run before
 * the queries can find anything; until then tags are reported as absent. The queries also work
 * without an instance, each with its own fallback.
 */
#include "services/Attribution/GameProductionAttributesManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace TQ::SDK {

// The instance constructed last is the one the static queries use.
GameProductionAttributesManager::GameProductionAttributesManager() { _instance = this; }

GameProductionAttributesManager::~GameProductionAttributesManager() {
    // The check keeps an older instance from clearing the pointer of a newer one.
    if (_instance == this) _instance = nullptr;
}

bool GameProductionAttributesManager::HasStaticAttributionTag(std::string_view tag) {
    if (!_instance) return false;
    return std::find(_instance->_tags.begin(), _instance->_tags.end(), tag) != _instance->_tags.end();
}

bool GameProductionAttributesManager::HasDynamicAttributionTag(std::string_view prefix, float& param) {
    // Set first, so the caller reads -1 on every failing path; accepted values start at 0.
    param = -1;
    if (!_instance) return false;
    for (const auto& tag : _instance->_tags) {
        // A starts-with test. With prefix "CD", the tag "CD120" leaves "120" and sets param to
        // 120.
        if (tag.rfind(prefix, 0) != 0) continue;
        std::string_view rest = std::string_view(tag).substr(prefix.size());
        double value = 0;
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        // The whole rest must be a number; isfinite is needed because from_chars also accepts
        // "inf" and "nan". A tag that fails is logged and the search goes on with the next.
        if (!rest.empty() && ec == std::errc{} && end == rest.data() + rest.size() && std::isfinite(value) &&
            value >= 0 && value <= MaxDynamicParam) {
            param = static_cast<float>(value);
            return true;
        }
        Engine::Log::Error("Failed to parse tag param: {}", tag);
    }
    return false;
}

Engine::TimePoint GameProductionAttributesManager::InstallationTime() {
    // Without an instance the answer is the current time; with one that has no install time yet,
    // it is a default TimePoint.
    if (!_instance) return Engine::Clock::UtcNow();
    return _instance->_installationTime.value_or(Engine::TimePoint{});
}

void GameProductionAttributesManager::onConversionDataSuccess(std::string_view data) {
    // Exceptions are off, so malformed text gives a value that is no object, and the method
    // returns after logging an empty key list.
    auto j = nlohmann::json::parse(data, nullptr, false);
    std::string keys;
    if (j.is_object())
        for (const auto& [key, value] : j.items()) keys += (keys.empty() ? "" : ", ") + key;
    Engine::Log::Message("Conversion data received: {}", keys);
    if (!j.is_object()) return;
    if (j.contains("campaign") && j["campaign"].is_string()) {
        std::string_view campaign = j["campaign"].get_ref<const std::string&>();
        while (true) {
            auto cut = campaign.find('_');
            auto part = std::string(campaign.substr(0, cut));
            Engine::Log::Message("Attribution tag recieved: {}", part);
            // Tags are appended, so a repeated callback adds to the earlier ones. "A__B" gives
            // "A", "" and "B".
            _tags.push_back(std::move(part));
            if (cut == std::string_view::npos) break;
            campaign.remove_prefix(cut + 1);
        }
    }
    if (j.contains("install_time")) {
        std::string text = j["install_time"].is_string() ? j["install_time"].get<std::string>() : j["install_time"].dump();
        // A text that does not parse leaves any earlier install time unchanged.
        if (auto t = Engine::ParseIso8601(text)) _installationTime = *t;
        else Engine::Log::Error("Failed to parse install time from attribution link: {}", text);
    }
}

}  // namespace TQ::SDK
