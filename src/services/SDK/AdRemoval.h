#pragma once
// Whether the player owns the ad removal. The purchase side answers through the ownership
// it installs; without one the ads are not removed. Owned, no interstitial is requested and
// the banner stays hidden; rewarded ads stay (the player asks for them).
#include <functional>

namespace TQ::SDK {

class AdRemoval {
public:
    static constexpr const char* ProductId = "tq.noads";
    using Ownership = std::function<bool()>;

    static void SetOwnership(Ownership ownership) { Query() = std::move(ownership); }
    // A purchase of the ad removal succeeded in this run.
    static void NoteGranted() { Granted() = true; }
    static bool AdsRemoved() {
        auto& query = Query();
        return Granted() || (query && query());
    }

private:
    static bool& Granted() {
        static bool granted = false;
        return granted;
    }
    static Ownership& Query() {
        static Ownership ownership;
        return ownership;
    }
};

}  // namespace TQ::SDK
