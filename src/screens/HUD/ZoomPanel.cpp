/*
 * Turns presses on two buttons into zoom steps. Setting a callback also wires its button; a press
 * then runs Plus or Minus, which hands _delta to the stored callback and asks the audio system for
 * the sound. Both directions pass the same _delta, so the direction lies in which callback runs.
 */
#include "screens/HUD/ZoomPanel.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/EventTrigger.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"

namespace TQ::UI {

void ZoomPanel::AddEntries(Engine::EventTrigger* button, void (ZoomPanel::*action)()) {
    if (!button) return;
    // The handler looks the panel up at press time through a weak reference, so a press that
    // arrives after the panel is gone does nothing.
    Engine::WeakRef<ZoomPanel> self(this);
    button->Add(Engine::TriggerType::PointerDown).callback += [self, action](const Engine::PointerEventData&) {
        if (auto* panel = self.Get()) (panel->*action)();
    };
    button->Add(Engine::TriggerType::PointerUp);
}

void ZoomPanel::SetPlusCallback(std::function<void(float)> callback) {
    AddEntries(_plusButton.Get(), &ZoomPanel::Plus);
    _plusCallback = std::move(callback);
}

void ZoomPanel::SetMinusCallback(std::function<void(float)> callback) {
    AddEntries(_minusButton.Get(), &ZoomPanel::Minus);
    _minusCallback = std::move(callback);
}

void ZoomPanel::Plus() {
    // An unset callback skips the step, but the sound still plays.
    if (_plusCallback) _plusCallback(_delta);
    PlaySound();
}

void ZoomPanel::Minus() {
    if (_minusCallback) _minusCallback(_delta);
    PlaySound();
}

void ZoomPanel::PlaySound() {
    if (!_zoomSound.Valid()) return;
    if (auto* audio = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance())
        audio->AudioCreator().PlaySimpleSFX(_zoomSound.Key);
}

void ZoomPanel::Reflect(Engine::TypeBuilder<ZoomPanel>& t) {
    t.Field("_zoomSound", &ZoomPanel::_zoomSound)
        .Field("_plusButton", &ZoomPanel::_plusButton)
        .Field("_minusButton", &ZoomPanel::_minusButton)
        .Field("_delta", &ZoomPanel::_delta);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::ZoomPanel, "TQ.UI.ZoomPanel", Engine::Component, TQ::UI::IUIElementType);
