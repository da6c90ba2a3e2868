#include "screens/Planning/PlanningCountryElement.h"

#include "engine/core/Format.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "framework/UI/Base/LocalizationTables.h"

namespace TQ::UI {

namespace {
std::string Localized(const std::string& text) {
    return Engine::Localization::GetLocalizedString(LocalizationTables::TextLocalization, text);
}
}  // namespace

void PlanningCountryElement::UpdateInfo(const PlanningRegionData* data) {
    Engine::GameObject* body = _body.Get();
    if (body) body->SetActive(false);
    std::string name, power;
    Engine::SpritePtr flag;
    if (data) {
        name = data->Explored ? data->RegionName : Localized(_unexploredString);
        power = data->Explored ? Engine::Format::Number(data->Power, "0") + _swordGlyphIcon : std::string(UnknownPower);
        flag = data->CountryFlag;
    } else {
        name = Localized(_regionNameString);
        power = UnknownPower;
        flag = _undefinedCountrySprite;
    }
    if (auto* label = _regionNameText.Get()) label->SetText(name);
    if (auto* label = _powerText.Get()) label->SetText(power);
    if (auto* image = _countryFlagImage.Get()) image->SetSprite(flag);
    if (!body) return;
    if (auto* rect = Engine::RectTransform::Of(body)) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    if (gameObject()->ActiveInHierarchy()) StartSequence(ShowBodyNextFrame(), Engine::SequenceStop::WhenHostInactive);
    else body->SetActive(true);
}

Engine::Sequence PlanningCountryElement::ShowBodyNextFrame() {
    if (auto* body = _body.Get()) body->SetActive(false);
    co_await Engine::NextFrame();
    if (auto* body = _body.Get()) body->SetActive(true);
}

void PlanningCountryElement::Reflect(Engine::TypeBuilder<PlanningCountryElement>& t) {
    t.Field("_regionNameString", &PlanningCountryElement::_regionNameString)
        .Field("_unexploredString", &PlanningCountryElement::_unexploredString)
        .Field("_swordGlyphIcon", &PlanningCountryElement::_swordGlyphIcon)
        .Field("_undefinedCountrySprite", &PlanningCountryElement::_undefinedCountrySprite)
        .Field("_body", &PlanningCountryElement::_body)
        .Field("_regionNameText", &PlanningCountryElement::_regionNameText)
        .Field("_powerText", &PlanningCountryElement::_powerText)
        .Field("_countryFlagImage", &PlanningCountryElement::_countryFlagImage);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::PlanningCountryElement, "TQ.UI.PlanningCountryElement", Engine::Component);
