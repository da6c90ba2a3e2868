/*
 * Shows one country's images and name, and passes a click on with the key it was given. The owning
 * panel calls Initialize, UpdateParameters and UpdateState when it creates the tile and sets the
 * callback afterwards. The name arrives asynchronously, while style changes apply at once, so the
 * two can come in either order. A click does not highlight the tile; that takes a separate
 * UpdateState.
 */
#include "screens/CountrySelection/SelectCountryPanelElement.h"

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

void SelectCountryPanelElement::Awake() {
    Engine::WeakRef<SelectCountryPanelElement> self(this);
    if (auto* button = GetComponent<Engine::Button>())
        button->onClick += [self] {
            if (auto* tile = self.Get()) tile->Click();
        };
}

void SelectCountryPanelElement::UpdateParameters(Engine::SpritePtr difficulty, Engine::SpritePtr flag, const std::string& countryName) {
    if (auto* image = _difficultyImage.Get()) image->SetSprite(std::move(difficulty));
    if (auto* image = _flagImage.Get()) image->SetSprite(std::move(flag));
    auto op = Engine::Localization::GetLocalizedStringAsync(LocalizationTables::CountryLocalization, "[" + countryName + "]");
    Engine::WeakRef<Engine::Label> label(_countryNameText.Get());
    // The tile's page may be switched off in the same GeneratePanels call, so the look-up runs on
    // a separate host, with the tile as substitute. It can therefore outlast the tile, which is
    // why the callback captures a weak label and no this.
    Engine::Component* host = OwnerlessCoroutineRunner::Instance();
    if (!host) host = this;
    host->StartSequence(Engine::Localization::WhenDone(op, [op, label](const std::string& text) {
        if (auto* l = label.Get()) l->SetText(op->Succeeded() ? text : op->Key());
    }));
}

void SelectCountryPanelElement::UpdateState(const std::shared_ptr<Engine::Font>& font, const glm::vec4& color, bool underline) {
    auto* label = _countryNameText.Get();
    if (!label) return;
    label->SetColor(color);
    // A null font keeps the label's current one, while colour and underline still change.
    if (font) label->SetFont(font);
    label->SetUnderline(underline);
}

// Does nothing until a callback has been set.
void SelectCountryPanelElement::Click() {
    if (_elementSelectedCallback) _elementSelectedCallback(_key);
}

void SelectCountryPanelElement::Reflect(Engine::TypeBuilder<SelectCountryPanelElement>& t) {
    t.Field("_difficultyImage", &SelectCountryPanelElement::_difficultyImage)
        .Field("_flagImage", &SelectCountryPanelElement::_flagImage)
        .Field("_countryNameText", &SelectCountryPanelElement::_countryNameText);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::SelectCountryPanelElement, "TQ.UI.SelectCountryPanelElement", Engine::Component);
