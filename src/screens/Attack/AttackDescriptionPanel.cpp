#include "screens/Attack/AttackDescriptionPanel.h"

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/UI/Base/LocalizationTables.h"

namespace TQ::UI {

void AttackDescriptionPanel::SetPower(int power) {
    std::string text = Engine::Localization::GetLocalizedString(LocalizationTables::TextLocalization, _powerTextString);
    if (auto* label = _powerText.Get()) label->SetText(Engine::Format::Apply("{0} {1}", text, power));
}

void AttackDescriptionPanel::SetFlag(Engine::SpritePtr flag) {
    if (auto* image = _flagImage.Get()) image->SetSprite(std::move(flag));
}

void AttackDescriptionPanel::Reflect(Engine::TypeBuilder<AttackDescriptionPanel>& t) {
    t.Field("_powerTextString", &AttackDescriptionPanel::_powerTextString)
        .Field("_flagImage", &AttackDescriptionPanel::_flagImage)
        .Field("_powerText", &AttackDescriptionPanel::_powerText);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::AttackDescriptionPanel, "TQ.UI.AttackDescriptionPanel", Engine::Component, TQ::UI::IUIElementType);
