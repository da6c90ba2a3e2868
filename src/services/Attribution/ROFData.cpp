/*
 * Reads a list of ad networks out of a campaign name, answers whether a network's revenue may be
 * sent, and writes the list back as campaign text, log text or JSON. The check and the text forms
 * go through HasNames, so an unset list and an empty one act alike there; only the JSON keeps them
 * apart, as null and [].
 */
#include "services/Attribution/ROFData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace TQ::SDK {

ROFData ROFData::ParseDataFromCampaignName(std::string_view campaign) {
    Engine::Log::Warning("ParseDataFromCampaignName({})", campaign);
    ROFData data;
    if (campaign.empty()) return data;
    auto start = campaign.find(START_TAG);
    auto end = campaign.find(END_TAG);
    if (start == std::string_view::npos || end == std::string_view::npos) return data;
    auto from = start + START_TAG.size();
    // Covers an end tag before the start tag or right behind it, and keeps end - from from
    // wrapping around.
    if (end <= from) return data;
    std::string_view inner = campaign.substr(from, end - from);
    std::vector<std::string> names;
    // For "ROFS_a_b_ROFE" the inner text is "_a_b_"; the empty pieces at its ends are skipped,
    // leaving a and b.
    while (!inner.empty()) {
        auto cut = inner.find('_');
        auto part = inner.substr(0, cut);
        if (!part.empty()) names.emplace_back(part);
        // npos + 1 wraps to 0, so without this break the last name would be read again forever.
        if (cut == std::string_view::npos) break;
        inner.remove_prefix(cut + 1);
    }
    if (!names.empty()) data.monetizationNetworks = std::move(names);
    return data;
}

// Names must match exactly, including case.
bool ROFData::CheckRevenueSendConditions(std::string_view network) const {
    if (!HasNames()) return true;
    return std::find(monetizationNetworks->begin(), monetizationNetworks->end(), network) !=
           monetizationNetworks->end();
}

std::string ROFData::GetCampaignString() const {
    if (!HasNames()) return "null";
    std::string out(START_TAG);
    for (const auto& name : *monetizationNetworks) out += "_" + name;
    return out + "_" + std::string(END_TAG);
}

std::string ROFData::ToString() const {
    if (!HasNames()) return "ROFData is empty";
    std::string out;
    for (const auto& name : *monetizationNetworks) out += (out.empty() ? "" : ",") + name;
    return out;
}

std::string ROFData::ToJson() const {
    nlohmann::ordered_json j;
    j["monetizationNetworks"] = monetizationNetworks ? nlohmann::ordered_json(*monetizationNetworks) : nullptr;
    return j.dump();
}

std::optional<ROFData> ROFData::FromJson(std::string_view text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("monetizationNetworks")) return std::nullopt;
    const auto& list = j["monetizationNetworks"];
    ROFData data;
    if (list.is_null()) return data;
    if (!list.is_array()) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& n : list) {
        // One entry that is not a string rejects the whole list.
        if (!n.is_string()) return std::nullopt;
        names.push_back(n.get<std::string>());
    }
    data.monetizationNetworks = std::move(names);
    return data;
}

}  // namespace TQ::SDK
