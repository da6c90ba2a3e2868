#pragma once
// Which ad networks' revenue goes to the attribution service, from the campaign's
// "ROFS_name_name_ROFE" group. No list, or an empty one, lets every network through.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TQ::SDK {

class ROFData {
public:
    static constexpr std::string_view START_TAG = "ROFS";
    static constexpr std::string_view END_TAG = "ROFE";

    std::optional<std::vector<std::string>> monetizationNetworks;

    ROFData() = default;
    ROFData(const ROFData&) = default;
    ROFData& operator=(const ROFData&) = default;

    // Never fails: a missing or broken group gives an empty filter.
    static ROFData ParseDataFromCampaignName(std::string_view campaign);
    bool CheckRevenueSendConditions(std::string_view network) const;
    bool HasNames() const { return monetizationNetworks && !monetizationNetworks->empty(); }

    // "ROFS_a_b_ROFE", or "null" without names.
    std::string GetCampaignString() const;
    std::string ToString() const;

    std::string ToJson() const;
    static std::optional<ROFData> FromJson(std::string_view text);
};

}  // namespace TQ::SDK
