#pragma once
// What every offer shares: its authored show conditions, priority and pop-up template, the
// pop-up made once from it, and the request callback the queue registers.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Template.h"
#include "framework/Conditions/ConditionManager.h"
#include "meta/Offers/IOffer.h"

namespace TQ::Offers {

class OfferBase : public Engine::Object, public virtual IOffer {
public:
    int Priority() const override { return _priority; }
    TQ::UI::OfferPopUp* Create(Engine::GameObject* parent) override;
    void RegisterOfferRequestCallback(RequestCallback callback) override { _onOfferRequestCallback = std::move(callback); }
    // Switch the pop-up's object on and off.
    void Show() override;
    void Hide() override;
    bool ShowConditionsMet() override;
    bool TryRequestOffer(IOffer& requestSender, bool ignoreShowConditions) override;

    TQ::UI::OfferPopUp* PopUp() const { return _offerObject; }
    // Set-up from code (tests, tools): the authored pieces.
    void SetPriority(int priority) { _priority = priority; }
    void SetPopUpTemplate(std::shared_ptr<const Engine::Template> popUp) { _popUpTemplate = std::move(popUp); }
    void SetConditions(Conditions::Core::ConditionManager conditions) { _conditionToShow = std::move(conditions); }

    static void Reflect(Engine::TypeBuilder<OfferBase>& t);

protected:
    // The offer fills the pop-up's fixed parts once it exists.
    virtual void OnCreatePopUp(TQ::UI::OfferPopUp&) {}

    Conditions::Core::ConditionManager _conditionToShow;
    int _priority = 0;
    Engine::TemplateRef _offerPopUpPrefab;
    TQ::UI::OfferPopUp* _offerObject = nullptr;
    RequestCallback _onOfferRequestCallback;

private:
    std::shared_ptr<const Engine::Template> _popUpTemplate;
};

}  // namespace TQ::Offers
