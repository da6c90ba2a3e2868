#pragma once
// What the platform services report about the installation: the application id (the version
// is Application::Version), a random device id made at the first start (file "device_id" in the data directory, mode
// 0600, kept by a save reset). Reachability is the runtime's (PlatformServices).
#include <string>

namespace Engine {

class DeviceFacts {
public:
    static constexpr const char* ApplicationId = "com.orbconquest.game";
    static constexpr const char* DeviceIdFile = "device_id";

    // 32 hex digits; made and stored on first use. Never logged or sent in analytics.
    static std::string DeviceId();
};

}  // namespace Engine
