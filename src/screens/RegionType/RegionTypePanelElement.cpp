/*
 * Passes button clicks on with the card's type and fills its two labels. The buildings text is set
 * directly, while the count waits for a localized string, and _countLookUp holds the running
 * lookup so that a newer update can replace it.
 */
#include "screens/RegionType/RegionTypePanelElement.h"

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/UI/Base/LocalizationTables.h"

namespace TQ::UI {

std::string RegionTypePanelElement::CountText(int regionsCount, const std::string& planetIcon, const std::string& owned) {
    return Engine::Format::Apply(CountFormat, regionsCount, planetIcon, owned);
}

void RegionTypePanelElement::Initialize(const std::string& type) {
    _type = type;
    _initialized = true;
    // The button's listener holds the card weakly, so a click after the card is gone does nothing.
    // The type is read at the click, not copied here.
    Engine::WeakRef<RegionTypePanelElement> self(this);
    if (auto* button = GetComponent<Engine::Button>())
        button->onClick.Add([self] { if (auto* card = self.Get()) card->OnClicked(card->_type); });
}

void RegionTypePanelElement::UpdateInfo(const std::string& availableBuildings, int regionsCount) {
    if (auto* label = _availableBuildingsText.Get()) label->SetText(availableBuildings);
    // Stops the older lookup, so a late result cannot overwrite a newer count: after updates with
    // 3 and then 4, only 4 may be written.
    if (_countLookUp) StopSequence(_countLookUp);
    Engine::WeakRef<Engine::Label> label(_regionsCountText.Get());
    _countLookUp = StartSequence(Engine::Localization::WhenDone(
        Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, _owenedLocalizationKey),
        [this, label, regionsCount](const std::string& owned) {
            // Cleared on completion so that the next update does not try to stop a finished
            // sequence.
            _countLookUp = 0;
            if (auto* l = label.Get()) l->SetText(CountText(regionsCount, _planetIcon, owned));
        }));
}

void RegionTypePanelElement::Reflect(Engine::TypeBuilder<RegionTypePanelElement>& t) {
    t.Field("_planetIcon", &RegionTypePanelElement::_planetIcon)
        .Field("_regionsCountText", &RegionTypePanelElement::_regionsCountText)
        .Field("_owenedLocalizationKey", &RegionTypePanelElement::_owenedLocalizationKey)
        .Field("_availableBuildingsText", &RegionTypePanelElement::_availableBuildingsText)
        .Field("_type", &RegionTypePanelElement::_type);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::RegionTypePanelElement, "TQ.UI.RegionTypePanelElement", Engine::Component);
