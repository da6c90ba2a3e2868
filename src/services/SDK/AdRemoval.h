#pragma once
// Whether the player owns the ad removal. The running purchase front answers (bought in the
// store or on the web, or owned at the store's start) unless another ownership is installed. Owned, no interstitial is requested and
// the banner stays hidden; rewarded ads stay (the player asks for them).
#include <functional>

#include "services/InApps/PurchaseManager.h"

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
        if (Granted()) return true;
        return query ? query() : Vostrand::InApps::PurchaseManager::AdsRemoved();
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
