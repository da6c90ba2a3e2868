#pragma once
// The interstitial scheduler's cheat mode: on, a due interstitial is not shown.
namespace TQ::SDK {

class IInterstitialCheatMode {
public:
    virtual ~IInterstitialCheatMode() = default;
    virtual void SetCheatMode(bool on) = 0;
};

}  // namespace TQ::SDK
