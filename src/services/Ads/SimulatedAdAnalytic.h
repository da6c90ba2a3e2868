/*
 * Declares an analytics receiver that stores what it is told and lets the caller read it back
 * through Reports. The connection flag only decides what ConnectionStatus answers; reports are
 * recorded whether it is set or not.
 */
#pragma once
// The analytics part of the local ad service: it keeps every report in order.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "services/Ads/IAdAnalytic.h"

namespace LumeGames::LumeAds {

class SimulatedAdAnalytic : public Engine::Component, public IAdAnalytic {
public:
    struct Report {
        // Tells which of the three VideoAds methods made the entry.
        enum class Kind { Available, Started, Watch };
        Kind kind;
        AdType type;
        std::string placement;
        AdResult result;
    };

    SimulatedAdAnalytic() = default;

    bool ConnectionStatus() const override { return _connected; }
    void VideoAdsAvailable(AdType type, const std::string& placement, AdResult result) override;
    void VideoAdsStarted(AdType type, const std::string& placement, AdResult result) override;
    void VideoAdsWatch(AdType type, const std::string& placement, AdResult result, const AdRevenue& revenue) override;

    // Refers to the live list, so a later report can invalidate iterators and element references
    // taken from it.
    const std::vector<Report>& Reports() const { return _reports; }
    void SetConnected(bool connected) { _connected = connected; }

    static void Reflect(Engine::TypeBuilder<SimulatedAdAnalytic>& t);

private:
    bool _connected = true;
    std::vector<Report> _reports;
};

}  // namespace LumeGames::LumeAds
