/*
 * A card keeps its own copy of the last region data and writes its labels and flag from it in
 * Fill. Fill runs on Awake, on each UpdateInfo and on each locale change, so it must depend on
 * nothing but the stored data and the authored fields. UpdateInfo also hides the body around the
 * rewrite and brings it back once the layout has been rebuilt.
 */
#include "screens/Planning/PlanningCountryElement.h"

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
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

void PlanningCountryElement::Awake() {
    Fill();
    // The locale event is shared and can outlast the card, so the listener holds it weakly;
    // OnDestroy removes the listener by its id.
    Engine::WeakRef<PlanningCountryElement> self(this);
    _localeListener = Engine::Localization::OnLocaleChanged.Add([self](const std::string&) {
        if (auto* card = self.Get()) card->Fill();
    });
}

void PlanningCountryElement::OnDestroy() { Engine::Localization::OnLocaleChanged.Remove(_localeListener); }

void PlanningCountryElement::UpdateInfo(const PlanningRegionData* data) {
    Engine::GameObject* body = _body.Get();
    if (body) body->SetActive(false);
    // Copied because a later locale change fills the card again, when the caller's data may be
    // gone.
    _data = data ? std::optional<PlanningRegionData>(*data) : std::nullopt;
    Fill();
    if (!body) return;
    if (auto* rect = Engine::RectTransform::Of(body)) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    // The one-frame wait needs an active host. A card hidden by itself or by a parent has nothing
    // on screen to settle, so its body is switched on at once.
    if (gameObject()->ActiveInHierarchy()) StartSequence(ShowBodyNextFrame(), Engine::SequenceStop::WhenHostInactive);
    else body->SetActive(true);
}

void PlanningCountryElement::Fill() {
    std::string name, power;
    Engine::SpritePtr flag;
    if (_data) {
        // RegionName is shown as given, so it has to arrive already translated; only the authored
        // texts go through the table.
        name = _data->Explored ? _data->RegionName : Localized(_unexploredString);
        power = _data->Explored ? Engine::Format::Number(_data->Power, "0") + _swordGlyphIcon : std::string(UnknownPower);
        flag = _data->CountryFlag;
    } else {
        name = Localized(_regionNameString);
        power = UnknownPower;
        flag = _undefinedCountrySprite;
    }
    if (auto* label = _regionNameText.Get()) label->SetText(name);
    if (auto* label = _powerText.Get()) label->SetText(power);
    if (auto* image = _countryFlagImage.Get()) image->SetSprite(flag);
}

Engine::Sequence PlanningCountryElement::ShowBodyNextFrame() {
    if (auto* body = _body.Get()) body->SetActive(false);
    co_await Engine::NextFrame();
    // Looked up again, since the body may have been destroyed during the wait.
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
