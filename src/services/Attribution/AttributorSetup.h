#pragma once
// The publisher's reading of the install campaign: interstitial cooldowns from its "ICD"
// group and the revenue-network filter from its "ROFS"..."ROFE" group, both kept in the
// platform store ("icdrecord", "rofrecord") in obfuscated form, so a save reset keeps them.
//   ParseICDData(campaign, install) -> cooldowns or none    ICD_SAVED() / ICD_SAVED(record)
//   OnCreated() takes the stored filter    CheckRevenueSendConditions(network)
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "services/Attribution/ICDData.h"
#include "services/Attribution/ROFData.h"

namespace TQ::SDK {

class AttributorSetup {
public:
    static constexpr std::string_view INTER_CD_PREFIX = "ICD";
    static constexpr std::string_view ICD_DATA_SAVEKEY = "icdrecord";
    static constexpr std::string_view ROF_DATA_SAVEKEY = "rofrecord";
    static constexpr std::string_view ENCRKEY = "q7Lz";
    // The accepted range of the group's values in seconds (30 days).
    static constexpr int MinValue = -1;
    static constexpr int MaxValue = 2'592'000;

    void OnCreated();
    bool CheckRevenueSendConditions(std::string_view network) const;
    bool HasSomeROFData() const;
    const std::optional<ROFData>& RevenueSendLimits() const { return m_revenueSendLimits; }
    void SetRevenueSendLimits(std::optional<ROFData> limits) { m_revenueSendLimits = std::move(limits); }

    static std::optional<ICDData> ParseICDData(std::string_view campaign, Engine::TimePoint installationTime);

    // A stored record that does not decode or parse counts as missing (with a warning).
    static std::optional<ICDData> ICD_SAVED();
    static void ICD_SAVED(const std::optional<ICDData>& record);
    static std::optional<ROFData> ROF_SAVED();
    static void ROF_SAVED(const std::optional<ROFData>& record);

private:
    std::optional<ROFData> m_revenueSendLimits;
};

}  // namespace TQ::SDK
