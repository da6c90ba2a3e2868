#pragma once
// The store's hard-to-soft converter: a slider over an authored table of percents, the two
// amounts (hard spent, soft received) and a convert button. The converter computes the
// amounts; the panel reports the percent whenever the slider moves or it becomes active.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
class Label;
class Slider;
}  // namespace Engine

namespace TQ::UI {

class CurrencyConverterPanel : public Engine::Component {
public:
    CurrencyConverterPanel() = default;

    float CurrentPercent() const { return _currentPercent; }
    const std::vector<float>& Percents() const { return _percents; }
    // The percent at the slider's whole-number value (the first one without a slider).
    float PercentAtSlider() const;

    // Code-built panels (a scene sets the fields).
    void SetParts(Engine::Slider* slider, Engine::Label* gems, Engine::Label* coins, Engine::Button* convert);

    void SubscribeToValueChanged(std::function<void(float)> callback) { _onPercentChanged.push_back(std::move(callback)); }
    void SubscribeToConvertButton(std::function<void()> action);
    // Reports the slider's percent again.
    void UpdatePanel();
    void UpdateValues(const std::string& hardText, const std::string& softText);
    void SetConvertButtonInteractable(bool interactable);

    void Start() override;
    void OnEnable() override;

    static void Reflect(Engine::TypeBuilder<CurrencyConverterPanel>& t);

private:
    void Report(float percent);

    std::vector<float> _percents{0.1f, 0.25f, 0.5f, 0.75f, 1.0f};
    Engine::Ref<Engine::Slider> _slider;
    Engine::Ref<Engine::Label> _gemsText;
    Engine::Ref<Engine::Label> _coinsText;
    Engine::Ref<Engine::Button> _convertButton;
    std::vector<std::function<void(float)>> _onPercentChanged;
    float _currentPercent = 0.0f;
};

}  // namespace TQ::UI
