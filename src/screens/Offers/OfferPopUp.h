#pragma once
// The view of one offer: an optional approve and an optional reject button whose presses
// go back to the offer queue through two plain callbacks. The pop-up decides nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

class OfferPopUp : public Engine::Component {
public:
    using Callback = std::function<void()>;

    // Adds approve to the approve button's listeners and reject to the reject button's;
    // a missing button is skipped and listeners already there stay.
    virtual void SetUpCallbacks(Callback approve, Callback reject);
    // Runs every listener of the button as a press would; nothing without the button.
    virtual void ForceApprove();
    virtual void ForceReject();

    Engine::Button* ApproveButton() const;
    Engine::Button* RejectButton() const;

    static void Reflect(Engine::TypeBuilder<OfferPopUp>& t);

protected:
    Engine::Ref<Engine::Button> rejectButton;
    Engine::Ref<Engine::Button> approveButton;
};

// The restore-army pop-up: the amount to restore, written as given.
class ArmyByADOfferPopUp : public OfferPopUp {
public:
    void UpdateIncome(const std::string& text);
    static void Reflect(Engine::TypeBuilder<ArmyByADOfferPopUp>& t);

private:
    Engine::Ref<Engine::Label> _incomeText;
};

// The pre-interstitial pop-up: a filling arrow and the reward text.
class InterOfferPopUp : public OfferPopUp {
public:
    void UpdateProgress(float fill);
    void SetReward(const std::string& text);
    static void Reflect(Engine::TypeBuilder<InterOfferPopUp>& t);

private:
    Engine::Ref<Engine::Image> _arrowImage;
    Engine::Ref<Engine::Label> _rewardText;
};

// The lost-region pop-up: the attacker's and the defender's flags.
class LostRegionOfferPopUp : public OfferPopUp {
public:
    void Initialize(const Engine::SpritePtr& attackerFlag, const Engine::SpritePtr& defenderFlag);
    static void Reflect(Engine::TypeBuilder<LostRegionOfferPopUp>& t);

private:
    Engine::Ref<Engine::Image> _flagAttackerImage;
    Engine::Ref<Engine::Image> _flagDefenderImage;
};

// The ad-removal pop-up; its template presents the store products.
class NoAdsOfferPopUp : public OfferPopUp {};

// The save-reset pop-up; a press of approve resets the save. A forced approve (aimed at
// whatever offer is current) does nothing here: only the player may wipe the save.
class SaveResetOfferPopUp : public OfferPopUp {
public:
    void ForceApprove() override {}
};

// The skin pop-up: the destroyed country's flag and name.
class SkinOfferPopUp : public OfferPopUp {
public:
    void Initialize(const Engine::SpritePtr& flag, const std::string& countryName);
    static void Reflect(Engine::TypeBuilder<SkinOfferPopUp>& t);

private:
    Engine::Ref<Engine::Image> _flagImage;
    Engine::Ref<Engine::Label> _countryText;
};

// The skip pop-up: one purchase button object per pack.
class SkipOfferPopUp : public OfferPopUp {
public:
    std::vector<Engine::GameObject*> Buttons() const;
    static void Reflect(Engine::TypeBuilder<SkipOfferPopUp>& t);

private:
    std::vector<Engine::Ref<Engine::GameObject>> _buttons;
};

// The skip-tutorial pop-up (the name is spelled so): the player's flag.
class SkipsTutorOfferPopup : public OfferPopUp {
public:
    void SetFlag(const Engine::SpritePtr& flag);
    static void Reflect(Engine::TypeBuilder<SkipsTutorOfferPopup>& t);

private:
    Engine::Ref<Engine::Image> _flagImage;
};

// The soft-currency-by-ad pop-up: the amount offered.
class SoftByADOfferPopUp : public OfferPopUp {
public:
    void UpdateIncome(const std::string& text);
    static void Reflect(Engine::TypeBuilder<SoftByADOfferPopUp>& t);

private:
    Engine::Ref<Engine::Label> _incomeText;
};

}  // namespace TQ::UI
