#pragma once
// The panel of a selected enemy region: owner's flag, defenders' power with its bar, the
// region's building icons, the rebellion progress and price, the attack and rebellion
// buttons and a "too far" marker. Open while its object is on; controllers push values and
// hand in actions, the panel itself raises nothing.
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"

namespace Engine {
class Button;
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

class AttackPanel : public Engine::Component, public IUIElementType, public TQ::Gameplay::Services::IAttackPanel {
public:
    AttackPanel() = default;

    // Queries
    bool IsShown() const override;
    const std::string& AttackIcon() const { return _attackIcon; }

    // Changes
    void SetShown(bool shown) override;
    void UpdateRegionPower(float power, float maxPower) override;
    void UpdateEconomicsInfo(const std::string& economics) override;
    void UpdateFlag(Engine::SpritePtr flag);
    void UpdateRebelInfo(float rebelNormalized, const std::string& cost) override;
    void SetRebellionPurchaseAvailable(bool available) override;
    void SetAttackAvailable(bool available);
    void SetTooFarVisibility(bool visible);
    void RegisterAttackCallback(std::function<void()> callback) override;
    void RegisterCancelCallback(std::function<void()> callback);
    void RegisterRebelCallback(std::function<void()> callback) override;

    static void Reflect(Engine::TypeBuilder<AttackPanel>& t);

private:
    std::string _attackIcon = "<sprite=30>";
    Engine::Ref<Engine::Button> _attackButton;
    Engine::Ref<Engine::Button> _cancelButton;
    Engine::Ref<Engine::Button> _startRebellionButton;
    Engine::Ref<Engine::GameObject> _tooFarObject;
    Engine::Ref<Engine::Image> _rebelFill;
    Engine::Ref<Engine::Image> _powerFill;
    Engine::Ref<Engine::Image> _panelImage;
    Engine::Ref<Engine::Label> _rebelPercentsText;
    Engine::Ref<Engine::Label> _rebelPriceText;
    Engine::Ref<Engine::Label> _powerText;
    Engine::Ref<Engine::Label> _resourcesText;
};

}  // namespace TQ::UI
