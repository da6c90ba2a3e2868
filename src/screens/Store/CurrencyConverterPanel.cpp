/*
 * Maps the slider's position to an entry of the percent table and passes it to the subscribers;
 * the resulting amounts come back as text through UpdateValues. Start fits the slider's range to
 * the table once, so the table must be final before it runs. Moving the slider and enabling the
 * panel both go through UpdatePanel to Report.
 */
#include "screens/Store/CurrencyConverterPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeReflection.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace TQ::UI {

float CurrencyConverterPanel::PercentAtSlider() const {
    if (_percents.empty()) return 0.0f;
    const auto* slider = _slider.Get();
    const int index = slider ? static_cast<int>(std::trunc(slider->Value())) : 0;
    // The clamp covers a slider whose range does not fit the table. With the default five
    // percents, value 2 gives 0.5 and value 9 gives the last entry, 1.0.
    return _percents[size_t(std::clamp(index, 0, static_cast<int>(_percents.size()) - 1))];
}

void CurrencyConverterPanel::SetParts(Engine::Slider* slider, Engine::Label* gems, Engine::Label* coins, Engine::Button* convert) {
    _slider = slider;
    _gemsText = gems;
    _coinsText = coins;
    _convertButton = convert;
}

// Adds an action beside earlier ones. Without a button the action is dropped.
void CurrencyConverterPanel::SubscribeToConvertButton(std::function<void()> action) {
    if (auto* button = _convertButton.Get()) button->onClick.Add([action = std::move(action)] {
            if (action) action();
        });
}

void CurrencyConverterPanel::Report(float percent) {
    // Stored first, so a listener that reads CurrentPercent() gets the new value.
    _currentPercent = percent;
    // A copy: a listener may subscribe another.
    const auto listeners = _onPercentChanged;
    for (const auto& listener : listeners)
        if (listener) listener(percent);
}

void CurrencyConverterPanel::UpdatePanel() { Report(PercentAtSlider()); }

void CurrencyConverterPanel::UpdateValues(const std::string& hardText, const std::string& softText) {
    if (auto* label = _gemsText.Get()) label->SetText(hardText);
    if (auto* label = _coinsText.Get()) label->SetText(softText);
}

void CurrencyConverterPanel::SetConvertButtonInteractable(bool interactable) {
    if (auto* button = _convertButton.Get()) button->SetInteractable(interactable);
}

void CurrencyConverterPanel::Start() {
    auto* slider = _slider.Get();
    if (!slider) return;
    slider->SetWholeNumbers(true);
    slider->SetMinValue(0.0f);
    // Five percents give a maximum of 4. An empty table would give -1, below the minimum, so 0 is
    // the floor.
    slider->SetMaxValue(std::max(0.0f, float(_percents.size()) - 1.0f));
    Engine::WeakRef<CurrencyConverterPanel> self(this);
    // Added after the range is set, so those changes do not report through this handler.
    slider->onValueChanged.Add([self](float) {
        if (auto* panel = self.Get()) panel->UpdatePanel();
    });
}

// A callback subscribed after this gets no percent until the next report.
void CurrencyConverterPanel::OnEnable() { UpdatePanel(); }

void CurrencyConverterPanel::Reflect(Engine::TypeBuilder<CurrencyConverterPanel>& t) {
    t.Field("_percents", &CurrencyConverterPanel::_percents)
        .Field("_slider", &CurrencyConverterPanel::_slider)
        .Field("_gemsText", &CurrencyConverterPanel::_gemsText)
        .Field("_coinsText", &CurrencyConverterPanel::_coinsText)
        .Field("_convertButton", &CurrencyConverterPanel::_convertButton);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::CurrencyConverterPanel, "TQ.UI.CurrencyConverterPanel");
