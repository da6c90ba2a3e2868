/*
 * Requests an offer once a rewarded ad reports its reward, and fills the pop-up's buttons from the
 * configured presets. Reflect reads the presets, Initialize keeps the system handler and
 * subscribes, and RewardShown calls Fill only when the request was accepted. Fill passes the
 * stored handler on when it generates the rows.
 */
#include "services/Offers/SkipOffer.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "gameplay/Services/Neighbours.h"
#include "screens/Offers/OfferPopUp.h"
#include "services/Ads/RewardADManager.h"
#include "services/SDK/RewardPackIAP.h"
#include "services/UI/IAPButtonView.h"

void SkipOffer::Initialize(EntitySystem& system) {
    _systems = system.Systems();
    std::weak_ptr<bool> alive = _alive;
    if (auto* broker = TQ::Gameplay::Services::FindNeighbour<TQ::SDK::RewardADManager>(_systems))
        broker->OnRewardShown += [this, alive](int) {
            if (auto live = alive.lock(); live && *live) RewardShown();
        };
}

void SkipOffer::RewardShown() {
    if (TryRequestOffer(*this, false)) Fill();
}

void SkipOffer::Fill() {
    auto* view = dynamic_cast<TQ::UI::SkipOfferPopUp*>(_offerObject);
    if (!view) return;
    const auto buttons = view->Buttons();
    // Presets and buttons pair by index up to the shorter list: three presets and two buttons fill
    // the first two, and the third preset is ignored.
    for (size_t i = 0; i < _rewards.size() && i < buttons.size(); ++i) {
        auto* button = buttons[i] ? buttons[i]->GetComponent<TQ::UI::IIAPButtonView>() : nullptr;
        if (!button) continue;
        bool possible = false;
        auto rows = TQ::SDK::RewardPackIAP::GenerateRewards(_rewards[i].get(), _systems, possible);
        button->GenerateRewards(rows, possible);
    }
}

void SkipOffer::Reflect(Engine::TypeBuilder<SkipOffer>& t) {
    // One preset per button: a path ("Store/Packs/Skips1") or an inline typed preset.
    t.Custom([](SkipOffer& offer, const Engine::Json& j) {
        auto it = j.find("_rewards");
        // A missing or non-array value keeps the presets already held, while an empty array clears
        // them.
        if (it == j.end() || !it->is_array()) return;
        offer._rewards.clear();
        for (const auto& entry : *it) offer._rewards.push_back(TQ::Gameplay::Rewards::ReadPreset(entry));
    });
}

ENGINE_TYPE(SkipOffer, "SkipOffer", TQ::Offers::OfferBase, IEntityComponentInit, TQ::Offers::IUniqueOffer);
