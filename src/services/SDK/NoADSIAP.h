#pragma once
// Keeps the UI content clear of the advertising banner: at initialisation the content
// rectangle starts above the device's safe area plus the banner's height. Once the ad-free
// product is owned (PurchaseManager::AdsRemoved) there is no banner, and the content starts
// right above the safe area. The designed height is in units of the content's canvas (the
// banner strip is drawn on a canvas of the same reference size), so it follows the window.
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "framework/EntitySystem/IEntityComponentInit.h"

namespace Engine {
class RectTransform;
}

namespace TQ::SDK {

class NoADSIAP : public Engine::Object, public IEntityComponentInit {
public:
    ~NoADSIAP() override;

    void Initialize(EntitySystem& system) override;
    // What Initialize does with the designed rectangle and banner height (pixels).
    void Setup(Engine::RectTransform* mainRect, float bannerPixels);
    // A height in units of mainRect's canvas, in screen pixels.
    static float BannerPixels(Engine::RectTransform* mainRect, float canvasUnits);
    // The banner's height as a fraction of the screen height, after initialisation.
    float BannerOffset() const { return _bannerOffset; }

    static void Reflect(Engine::TypeBuilder<NoADSIAP>& t);

private:
    void Place();

    Engine::Ref<Engine::RectTransform> _mainRect;
    float _bannerOffset = 0;  // canvas units at design time
    Engine::ListenerId _adsRemovedListener = 0;
};

// Empty placeholder of the purchase side among the entity components.
class IAPManager : public Engine::Object, public IEntityComponentInit {
public:
    void Initialize(EntitySystem&) override {}
};

}  // namespace TQ::SDK
