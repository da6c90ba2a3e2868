#pragma once
// Deployment values of the local platform services: the connectivity probe's address, the
// consent region, the install campaign the attribution service reports, and how the
// mediation answers. Read from "platform-config.json" in the data directory, then from
// ORB_* variables (which win). Unknown or malformed values keep the default, with a warning.
//   ORB_PROBE_ADDRESS  ORB_CONSENT_REGION (required | not_required)  ORB_CAMPAIGN
//   ORB_MEDIA_SOURCE  ORB_MEDIATION_INIT_FAILURES  ORB_MEDIATION_LOADS (fill,fail,nofill,...)
//   ORB_MEDIATION_WATCH_SECONDS  ORB_ATTRIBUTION_DELAY  ORB_STORE_HOST  ORB_APPLICATION_ID
//   ORB_STORE_INIT (ok | fail)  ORB_STORE_PURCHASES (buy,cancel,decline,pending,twice,...)
//   ORB_NOTIFICATIONS (server | denied)
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/services/LocalStore.h"
#include "engine/services/Mediation.h"

namespace Engine {

struct DeploymentConfig {
    static constexpr const char* FileName = "platform-config.json";
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    std::string probeAddress = "https://www.debian.org/";
    std::string consentRegion = "required";
    std::string campaign;
    std::string mediaSource = "organic";
    double attributionDelaySeconds = 2;
    MediationScript mediation;
    // The application store's web host and the game's id there (its details page).
    std::string storeHost = "play.google.com";
    std::string applicationId = "com.orbconquest.game";
    // How the local store answers when nobody presses its dialog.
    StoreScript store;
    // "denied": the notification permission counts as refused whatever the server says.
    std::string notifications = "server";

    // The process environment by default.
    static DeploymentConfig Load(const std::filesystem::path& dataDirectory, const Environment& environment = {});
};

}  // namespace Engine
