#pragma once
// The chain offer's pop-up: a row of packs, free or bought in the store, each claim making the
// next one available. Link status: 0 locked, 1 available, 2 claimed.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"
#include "engine/ui/Sprite.h"
#include "screens/Offers/OfferPopUp.h"

class ChainOfferLinkView : public Engine::Component {
public:
    using Action = std::function<void()>;

    Engine::Event<ChainOfferLinkView*> OnOfferClaimed;

    bool IsInteractable() const;
    Engine::GameObject* ButtonObject() const;
    bool IsStorePurchase() const { return _iapOffer; }

    void SetRewardText(const std::string& text);
    void SetClaimCallback(Action callback) { _claimCallback = std::move(callback); }
    void SetClaimButtonStyle(bool asStorePurchase, const std::string& buttonText);
    void SetStatus(int status);
    // The store bought this link: claims it as a free press would.
    void OnIAPPurchaseSucceeeded();
    void ClaimOffer();

    // Hooks the claim button once; done on creation, again harmlessly later.
    void Wire();
    void Awake() override { Wire(); }
    static void Reflect(Engine::TypeBuilder<ChainOfferLinkView>& t);

private:
    void Claim();

    Engine::Ref<Engine::Label> _rewardText;
    Engine::Ref<Engine::Button> _claimButton;
    Engine::Ref<Engine::Label> _claimButtonText;
    Engine::Ref<Engine::Image> _buttonGlow;
    std::vector<Engine::Ref<Engine::GameObject>> _disableOnPurchase;
    std::vector<Engine::Ref<Engine::GameObject>> _enableOnPurchase;
    Engine::SpritePtr _enabledFreeOfferButtonStyle;
    Engine::SpritePtr _enabledIAPOfferButtonStyle;
    glm::vec4 _enabledFreeOfferGlowColor{1.0f};
    glm::vec4 _enabledIAPOfferGlowColor{1.0f};
    Action _claimCallback;
    bool _iapOffer = false;
    bool _wired = false;
    Engine::SequenceId _lookUp = 0;
};

class ChainOfferPopUp : public TQ::UI::OfferPopUp {
public:
    // The next authored link, wired so that its claim marks it claimed and the previous
    // link's claim makes it available; null (logged) when the authored links run out.
    ChainOfferLinkView* AddNewOffer();
    ChainOfferLinkView* GetViewInUse(int index) const;
    int ViewsInUse() const { return int(_chainViewsInUse.size()); }

    static void Reflect(Engine::TypeBuilder<ChainOfferPopUp>& t);

private:
    std::vector<Engine::Ref<ChainOfferLinkView>> _chainOfferLinkViews;
    std::vector<ChainOfferLinkView*> _chainViewsInUse;
};
