/*
 * Shows and hides the store under one key and gives access to its converter. The converter
 * reference is filled through reflection or SetConverterPanel, so callers of ConverterPanel()
 * should expect null until then.
 */
#pragma once
// The store screen ("store") with the hard-to-soft converter.
#include "engine/scene/Ref.h"
#include "framework/UI/Base/UIPanel.h"
#include "screens/Store/CurrencyConverterPanel.h"

namespace TQ::UI {

class StorePanel : public UIPanel {
public:
    static constexpr const char* PanelKey = "store";

    StorePanel() = default;

    CurrencyConverterPanel* ConverterPanel() const { return _currencyConverterPanel.Get(); }
    void SetConverterPanel(CurrencyConverterPanel* panel) { _currencyConverterPanel = panel; }

    void Show() override { SetShown(PanelKey, true); }
    void Hide() override { SetShown(PanelKey, false); }

    static void Reflect(Engine::TypeBuilder<StorePanel>& t);

private:
    Engine::Ref<CurrencyConverterPanel> _currencyConverterPanel;
};

}  // namespace TQ::UI
