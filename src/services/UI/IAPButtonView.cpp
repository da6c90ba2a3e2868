/*
 * Fills the labels of a store button from the fetched product and builds its reward rows. Start
 * takes the product id from the IAPButton on the same object, so that component must already hold
 * its id; without it, or with an unknown product, the labels stay as they were. GenerateRewards is
 * called from outside and does not depend on the product.
 */
#include "services/UI/IAPButtonView.h"

#include <cfenv>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "services/InApps/MobileInAppPurchaser.h"
#include "services/UI/IAPButton.h"

namespace TQ::UI {

std::string IAPButtonView::OldPrice(float price) {
    // Single precision on purpose: 1.45 + 0.05 is then exactly 1.5, which goes to 2.
    const int previous = std::fegetround();
    // nearbyint follows the thread's current rounding mode, so the mode is set for this one call
    // and then put back. A price of 4.99 becomes 5.04, rounds to 5 and gives 10 - 0.01, shown as
    // 9.99.
    std::fesetround(FE_TONEAREST);
    const float whole = std::nearbyint(price + 0.05f);
    std::fesetround(previous);
    return fmt::format("{}", 2.0f * whole - 0.01f);
}

void IAPButtonView::Start() {
    auto* button = GetComponent<IAPButton>();
    if (!button) return;
    const auto* product = Vostrand::InApps::MobileInAppPurchaser::Instance().GetProduct(button->SKU());
    if (product) OnProductFetched(*product);
}

void IAPButtonView::OnProductFetched(const Engine::StoreProduct& product) {
    if (auto* l = _title.Get()) l->SetText(product.title);
    if (auto* l = _descr.Get()) l->SetText(product.description);
    if (auto* l = _price.Get()) l->SetText(product.priceString);
    if (auto* l = _oldprice.Get()) {
        l->SetText(OldPrice(static_cast<float>(product.localizedPrice)));
        l->SetStrikethrough(true);
    }
}

void IAPButtonView::GenerateRewards(const std::vector<RewardData>& rewards, bool possibleToPurchase) {
    if (auto* content = _rewardContent.Get()) {
        // The old rows go first, so a repeated call replaces the list instead of adding to it.
        // With no template the container is left empty.
        for (auto* child : content->Children()) runtime().DestroyImmediate(child);
        auto* row = _rewardTemplate.Get();
        for (const auto& reward : rewards) {
            if (!row) break;
            auto* copy = runtime().Instantiate(*row->gameObject(), content);
            copy->SetActive(true);
            if (auto* element = copy->GetComponent<RewardElement>())
                element->Activate(reward.Icon, glm::vec4(1.0f, 0.92156863f, 0.015686275f, 1.0f), reward.Text);
        }
    }
    // Outside the container check, so the button's state is set even for a view that has no reward
    // list.
    if (auto* button = GetComponent<Engine::Button>()) button->SetInteractable(possibleToPurchase);
}

void IAPButtonView::Reflect(Engine::TypeBuilder<IAPButtonView>& t) {
    t.Field("_title", &IAPButtonView::_title)
        .Field("_descr", &IAPButtonView::_descr)
        .Field("_price", &IAPButtonView::_price)
        .Field("_oldprice", &IAPButtonView::_oldprice)
        .Field("_rewardContent", &IAPButtonView::_rewardContent)
        .Field("_rewardTemplate", &IAPButtonView::_rewardTemplate);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::IAPButtonView, "TQ.UI.IAPButtonView", Engine::Component);
