/*
 * Registers the store panel's type and exposes its converter reference by name, next to the
 * reflected fields of UIPanel.
 */
#include "screens/Store/StorePanel.h"

#include "engine/core/TypeReflection.h"
#include "screens/Store/CurrencyConverterPanel.h"

namespace TQ::UI {

void StorePanel::Reflect(Engine::TypeBuilder<StorePanel>& t) {
    t.Field("_currencyConverterPanel", &StorePanel::_currencyConverterPanel);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::StorePanel, "TQ.UI.StorePanel", TQ::UI::UIPanel);
