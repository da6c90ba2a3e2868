#pragma once
// The publisher's integration samples (developer builds): a button that shows a rewarded ad
// and one that shows an interstitial, each logging what the ads manager answered.
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class Button;
}

namespace Vostrand {

class AdButton : public Engine::Component {
public:
    AdButton() = default;
    void Start() override;
    void ShowAd();

    static void Reflect(Engine::TypeBuilder<AdButton>& t);

private:
    std::string _placement = "revive_hero";
    Engine::Button* _button = nullptr;
    std::shared_ptr<int> _instigator = std::make_shared<int>(0);
};

class InterstitialButton : public Engine::Component {
public:
    InterstitialButton() = default;
    void Start() override;
    void ShowAd();

private:
    std::shared_ptr<int> _instigator = std::make_shared<int>(0);
};

}  // namespace Vostrand
