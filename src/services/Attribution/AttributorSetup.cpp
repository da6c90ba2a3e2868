/*
 * Reads cooldown settings out of a campaign name and keeps them, together with the revenue filter,
 * as encoded JSON in the platform store. Loading goes through StoredText and then the record's
 * FromJson, saving through ToJson and then Store, so both directions share one key and one format.
 * A failure at either loading step ends as an empty optional. The revenue filter also lives in a
 * member, which OnCreated fills and the send check consults.
 */
#include "services/Attribution/AttributorSetup.h"

#include <charconv>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "services/Attribution/XOREncryption.h"

namespace TQ::SDK {
namespace {

// "ICD_60__30" gives "ICD", "60", "" and "30"; keeping the empty part keeps later values at their
// index. Even empty text yields one part, so parts[0] exists. The parts are views and are valid
// only as long as the text.
std::vector<std::string_view> SplitKeepingEmpty(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        auto cut = text.find('_');
        parts.push_back(text.substr(0, cut));
        if (cut == std::string_view::npos) return parts;
        text.remove_prefix(cut + 1);
    }
}

// A whole decimal integer within the accepted range.
std::optional<int> GroupValue(const std::vector<std::string_view>& parts, std::size_t index) {
    if (index >= parts.size()) return std::nullopt;
    auto part = parts[index];
    int value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Comparing end with the end of the part rejects trailing characters such as "60s"; a number
    // too large for int fails through ec.
    if (ec != std::errc{} || end != part.data() + part.size() || part.empty()) return std::nullopt;
    if (value < AttributorSetup::MinValue || value > AttributorSetup::MaxValue) return std::nullopt;
    return value;
}

std::optional<std::string> StoredText(std::string_view key) {
    auto stored = Engine::PlatformStore::GetString(key);
    if (stored.empty()) return std::nullopt;
    auto text = XOREncryption::Decrypt(stored, AttributorSetup::ENCRKEY);
    if (!text) Engine::Log::Warning("The stored record {} does not decode; it counts as missing.", key);
    return text;
}

void Store(std::string_view key, const std::string& json) {
    auto text = XOREncryption::Encrypt(json, AttributorSetup::ENCRKEY);
    // An empty result is not written, so the previous record stays; StoredText would read an empty
    // value as missing anyway.
    if (!text.empty()) Engine::PlatformStore::SetString(key, text);
}

}  // namespace

void AttributorSetup::OnCreated() {
    // With no usable record the member keeps what it had.
    if (auto stored = ROF_SAVED()) m_revenueSendLimits = std::move(stored);
}

bool AttributorSetup::CheckRevenueSendConditions(std::string_view network) const {
    // No filter means every network may send.
    return !m_revenueSendLimits || m_revenueSendLimits->CheckRevenueSendConditions(network);
}

bool AttributorSetup::HasSomeROFData() const { return m_revenueSendLimits && m_revenueSendLimits->HasNames(); }

// "US_ICD_120_60_30" gives a general cooldown of 120, a session cooldown of 60 and 30 between. The
// first value is required; without it there is no result at all.
std::optional<ICDData> AttributorSetup::ParseICDData(std::string_view campaign, Engine::TimePoint installationTime) {
    auto at = campaign.find(INTER_CD_PREFIX);
    if (campaign.empty() || at == std::string_view::npos) return std::nullopt;
    auto parts = SplitKeepingEmpty(campaign.substr(at));
    // A first part that only starts with the prefix ("ICDx") is no group.
    if (parts[0] != INTER_CD_PREFIX) return std::nullopt;
    auto first = GroupValue(parts, 1);
    if (!first) return std::nullopt;
    ICDData data;
    data.tutorialRequired = *first == -1;
    // A value above 3600 becomes a moment instead of a cooldown: 7200 sets generalStart two hours
    // after the install and leaves the general cooldown fields at their defaults. Exactly 3600 is
    // still a cooldown, and -1 takes that branch too.
    if (*first > 3600) {
        data.generalStart = installationTime + std::chrono::seconds(*first);
    } else {
        data.cooldownGeneral = *first;
        data.generalCooldownPlaytimeRemained = static_cast<float>(*first);
    }
    // The third value counts only after a valid second one, so "ICD_60__30" sets neither.
    if (auto session = GroupValue(parts, 2)) {
        data.cooldownSession = *session;
        if (auto between = GroupValue(parts, 3)) data.cooldownBetween = *between;
    }
    return data;
}

std::optional<ICDData> AttributorSetup::ICD_SAVED() {
    auto text = StoredText(ICD_DATA_SAVEKEY);
    if (!text) return std::nullopt;
    auto data = ICDData::FromJson(*text);
    if (!data) Engine::Log::Warning("The stored record {} does not parse; it counts as missing.", ICD_DATA_SAVEKEY);
    return data;
}

void AttributorSetup::ICD_SAVED(const std::optional<ICDData>& record) {
    // An empty optional leaves the stored record in place; it does not erase it.
    if (record) Store(ICD_DATA_SAVEKEY, record->ToJson());
}

std::optional<ROFData> AttributorSetup::ROF_SAVED() {
    auto text = StoredText(ROF_DATA_SAVEKEY);
    if (!text) return std::nullopt;
    auto data = ROFData::FromJson(*text);
    if (!data) Engine::Log::Warning("The stored record {} does not parse; it counts as missing.", ROF_DATA_SAVEKEY);
    return data;
}

void AttributorSetup::ROF_SAVED(const std::optional<ROFData>& record) {
    // Writes the store only; the filter in use changes through SetRevenueSendLimits.
    if (record) Store(ROF_DATA_SAVEKEY, record->ToJson());
}

}  // namespace TQ::SDK
