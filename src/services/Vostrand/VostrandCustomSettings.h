#pragma once
// The publisher's settings asset: ad unit ids, the mediation's application keys and the
// banner switches, loaded from the built-in resources by name. It holds no secret; the
// deployment's values come from the data directory's configuration.
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/TypeRegistry.h"
#include "services/Mediation/MediationComp.h"

namespace Vostrand {

class VostrandCustomSettings : public Engine::Object {
public:
    static constexpr const char* SETTINGS_FILE_NAME = "VostrandCustomSettings";

    VostrandCustomSettings() = default;

    // The shipped asset, or the defaults (logged) when it is missing or damaged.
    static std::shared_ptr<VostrandCustomSettings> Load();
    // Copies every field of another asset.
    void Set(const VostrandCustomSettings& other) { *this = other; }
    // What the mediation wrapper reads (this platform's unit ids and key).
    TQ::SDK::MediationSettings ToMediationSettings(bool ios = false) const;

    bool bUseRewardeds = true;
    bool bUseInters = true;
    bool bUseBanners = true;
    bool bShowMediationDebugger = false;
    std::string BannerID = "banner_main";
    std::string InterstitialID = "inter_main";
    std::string RewardedID = "rewarded_main";
    std::string BannerID_IOS = "banner_main_ios";
    std::string InterstitialID_IOS = "inter_main_ios";
    std::string RewardedID_IOS = "rewarded_main_ios";
    glm::vec4 BannerBackground{0.957f, 0.945f, 0.910f, 1.0f};
    std::string eventMeterKey;
    std::string attributorID_ios;
    std::string mediationKey = "local-mediation-key";
    std::string mediationKeyIOS = "local-mediation-key-ios";
    bool useBanner = true;
    bool useTopBannerPosition = false;

    static void Reflect(Engine::TypeBuilder<VostrandCustomSettings>& t);
};

}  // namespace Vostrand
