#pragma once
// One row of the economy upgrade panel: icon, name, level stars, income, and the purchase
// (level 0), upgrade (built) and ad buttons with the caption and price. Every fill rebuilds
// the buttons' listeners, so a row never runs an earlier model's action.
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

class EconomyUpgradeItem : public Engine::Component, public TQ::Gameplay::Services::IUpgradeItem {
public:
    // Star fill per level.
    static constexpr float StarStep = 0.2f;

    EconomyUpgradeItem() = default;

    // The upgrade button's rect.
    Engine::RectTransform* ButtonTransform() const override;
    // The name's string-table key of the last fill.
    const std::string& NameKey() const { return _nameKey; }

    void Set(const TQ::Gameplay::Services::UpgradeData& data, float unitMultiplier);
    // The row's click sound.
    void PlaySound();

    static void Reflect(Engine::TypeBuilder<EconomyUpgradeItem>& t);

private:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Label> displayName;
    Engine::Ref<Engine::Image> stars;
    Engine::Ref<Engine::Image> starsBG;
    Engine::Ref<Engine::Label> incomeText;
    Engine::Ref<Engine::Button> upgradeButton;
    Engine::Ref<Engine::Button> purchaseButton;
    Engine::Ref<Engine::Button> adbutton;
    Engine::Ref<Engine::Label> buttonCaption;
    std::vector<Engine::Ref<Engine::Label>> price;
    Game::AudioSystem::Core::AudioKey _key;
    std::string _nameKey;
    Engine::SequenceId _nameLookUp = 0;
};

}  // namespace TQ::UI
