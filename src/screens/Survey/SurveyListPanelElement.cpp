/*
 * Fills a row at once with the supplied texts and flag, then corrects the name when an
 * asynchronous localization look-up answers. Each fill takes a new number, and a late answer
 * compares the number it captured with the row's current one before touching the label, so a
 * reused row is not given an earlier entry's name. A tap travels from the button through Click to
 * OnClicked, carrying the index stored by the latest fill.
 */
#include "screens/Survey/SurveyListPanelElement.h"

#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/GlobalUtils/OwnerlessCoroutineRunner.h"
#include "framework/UI/Base/LocalizationTables.h"

namespace TQ::UI {

Engine::Label* InspectionListPanelElement::RegionNameText() const { return _regionNameText.Get(); }
Engine::Label* InspectionListPanelElement::ArmyDataText() const { return _armyDataText.Get(); }
Engine::Label* InspectionListPanelElement::BuildingDataText() const { return _buildingDataText.Get(); }
Engine::Image* InspectionListPanelElement::CountryFlag() const { return _countryFlag.Get(); }

void InspectionListPanelElement::Awake() {
    // The button's listener holds a weak handle, so a click that arrives after the row is
    // destroyed does nothing.
    Engine::WeakRef<InspectionListPanelElement> self(this);
    if (auto* button = GetComponent<Engine::Button>())
        button->onClick += [self] {
            if (auto* row = self.Get()) row->Click();
        };
}

void InspectionListPanelElement::UpdateData(int index, const TQ::Gameplay::Services::InspectionData& data) {
    _id = index;
    // Must come before RefineName, which captures the new number. If the look-up of fill 4 is
    // still pending when fill 5 starts, its answer finds 4 != 5 and is dropped.
    ++_fill;
    if (auto* label = _regionNameText.Get()) label->SetText(data.RegionName);
    if (auto* label = _armyDataText.Get()) label->SetText(data.ArmyData);
    if (auto* label = _buildingDataText.Get()) label->SetText(data.BuildingsData);
    if (auto* image = _countryFlag.Get()) image->SetSprite(data.CountryFlag);
    RefineName(data.RegionName);
}

void InspectionListPanelElement::RefineName(const std::string& name) {
    const std::string key = "[" + name + "]";
    Engine::Component* host = OwnerlessCoroutineRunner::Instance();
    // The row hosts the wait itself only when the shared runner has no instance.
    if (!host) host = this;
    Engine::WeakRef<InspectionListPanelElement> self(this);
    const unsigned fill = _fill;
    auto region = Engine::Localization::GetLocalizedStringAsync(LocalizationTables::RegionLocalization, key);
    host->StartSequence(Engine::Localization::WhenDone(region, [self, fill, key, region](const std::string& text) {
        auto* row = self.Get();
        if (!row || row->_fill != fill) return;
        // An answer that still contains the bracketed key counts as not found: for the name
        // "North", a text of "[North]" goes on to the country table.
        if (region->Succeeded() && text.find(key) == std::string::npos) {
            if (auto* label = row->_regionNameText.Get()) label->SetText(text);
            return;
        }
        auto country = Engine::Localization::GetLocalizedStringAsync(LocalizationTables::CountryLocalization, key);
        // The region table's answer stands when it had one, else the key itself.
        std::string fallback = region->Succeeded() ? text : key;
        Engine::Component* next = OwnerlessCoroutineRunner::Instance();
        if (!next) next = row;
        next->StartSequence(Engine::Localization::WhenDone(country, [self, fill, country, fallback](const std::string& text) {
            // The second wait gives the row another chance to be destroyed or refilled, so both
            // checks are repeated.
            auto* row = self.Get();
            if (!row || row->_fill != fill) return;
            if (auto* label = row->_regionNameText.Get()) label->SetText(country->Succeeded() ? text : fallback);
        }));
    }));
}

void InspectionListPanelElement::Click() { OnClicked.Invoke(_id); }

void InspectionListPanelElement::Reflect(Engine::TypeBuilder<InspectionListPanelElement>& t) {
    t.Field("_regionNameText", &InspectionListPanelElement::_regionNameText)
        .Field("_armyDataText", &InspectionListPanelElement::_armyDataText)
        .Field("_buildingDataText", &InspectionListPanelElement::_buildingDataText)
        .Field("_countryFlag", &InspectionListPanelElement::_countryFlag);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::InspectionListPanelElement, "TQ.UI.InspectionListPanelElement", Engine::Component);
