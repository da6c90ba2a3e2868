#pragma once
// The two zoom buttons. A press (pointer down) on a button hands the authored step to the
// camera's callback once and plays the zoom sound once; holding does not repeat, and the
// release does nothing.
#include <functional>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/AudioSystem/Core/AudioMeta.h"
#include "framework/UI/Base/IUIElementType.h"
#include "presentation/CameraSystem/IZoomPanel.h"

namespace Engine {
class EventTrigger;
}

namespace TQ::UI {

class ZoomPanel : public Engine::Component, public IUIElementType, public TQ::Gameplay::CameraSystem::IZoomPanel {
public:
    // Queries
    float Delta() const { return _delta; }
    const std::string& ZoomSound() const { return _zoomSound.Key; }

    // Changes
    // Each adds a pointer-down entry (the step) and a pointer-up entry (nothing) to its
    // button's trigger list, then keeps the callback.
    void SetPlusCallback(std::function<void(float)> callback) override;
    void SetMinusCallback(std::function<void(float)> callback) override;
    void Plus();
    void Minus();

    static void Reflect(Engine::TypeBuilder<ZoomPanel>& t);

private:
    void AddEntries(Engine::EventTrigger* button, void (ZoomPanel::*action)());
    void PlaySound();

    Game::AudioSystem::Core::AudioKey _zoomSound;
    Engine::Ref<Engine::EventTrigger> _plusButton;
    Engine::Ref<Engine::EventTrigger> _minusButton;
    float _delta = 0.1f;
    std::function<void(float)> _plusCallback;
    std::function<void(float)> _minusCallback;
};

}  // namespace TQ::UI
