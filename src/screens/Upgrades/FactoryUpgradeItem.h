#pragma once
// One row of the factory upgrade panel: icon, name, income, and the purchase (level 0),
// upgrade (built) and ad buttons with their captions and costs. A caption holding "buy" in
// any letter case shows the localized "[Buy]". Every fill rebuilds the buttons' listeners.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/AudioSystem/Core/AudioMeta.h"
#include "gameplay/Services/IUpgradeItem.h"
#include "gameplay/Services/UpgradeData.h"

namespace Engine {
class Button;
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

class FactoryUpgradeItem : public Engine::Component, public TQ::Gameplay::Services::IUpgradeItem {
public:
    static constexpr const char* BuyKey = "[Buy]";

    FactoryUpgradeItem() = default;

    // The purchase button's rect.
    Engine::RectTransform* ButtonTransform() const override;
    const std::string& NameKey() const { return _nameKey; }

    void UpdateInfo(const TQ::Gameplay::Services::UpgradeData& data, float unitMultiplier);
    void PlaySound();

    static void Reflect(Engine::TypeBuilder<FactoryUpgradeItem>& t);

private:
    Engine::Ref<Engine::Label> _displayNameText;
    Engine::Ref<Engine::Label> _incomeText;
    std::vector<Engine::Ref<Engine::Label>> _buttonCaptionText;
    std::vector<Engine::Ref<Engine::Label>> _costTexts;
    Engine::Ref<Engine::Button> _purchaseButton;
    Engine::Ref<Engine::Button> _upgradeButton;
    Engine::Ref<Engine::Button> _adButton;
    Engine::Ref<Engine::Image> _icon;
    Game::AudioSystem::Core::AudioKey _key;
    std::string _nameKey;
    Engine::SequenceId _nameLookUp = 0;
    // Counts the fills, so a "[Buy]" look-up that ends after a newer fill writes nothing.
    unsigned _fills = 0;
};

}  // namespace TQ::UI
