/*
 * Ties store products to reward presets by SKU. Reflect fills the pack list from scene data, Setup
 * caches the panels and buttons and subscribes to the purchase and menu events, and the two
 * handlers then look packs up in that list. GenerateRewards builds the rows for both the store
 * buttons and the list shown after a purchase.
 */
#include "services/SDK/RewardPackIAP.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "screens/Rewards/RewardListPanel.h"
#include "screens/Store/StorePanel.h"
#include "services/InApps/PurchaseManager.h"
#include "services/UI/IAPButton.h"
#include "services/UI/IAPButtonView.h"

namespace TQ::SDK {

RewardPackIAP::~RewardPackIAP() { Unsubscribe(); }

// Runs from the destructor and at the start of each Setup, so a repeated Setup does not leave two
// purchase listeners that would collect one purchase twice. An id of 0 means not subscribed. The
// store panel is held by plain pointer and must still exist here while its listener is set.
void RewardPackIAP::Unsubscribe() {
    if (_purchaseListener) Vostrand::InApps::PurchaseManager::e_onPurchaseResult.Remove(_purchaseListener);
    if (_storeListener && _storePanel) _storePanel->OnMenuActive.Remove(_storeListener);
    _purchaseListener = _storeListener = 0;
}

std::vector<TQ::UI::RewardData> RewardPackIAP::GenerateRewards(const TQ::Gameplay::Rewards::RewardPreset* preset,
                                                                SystemHandler* systems, bool& isPossibleToPurchase) {
    std::vector<TQ::UI::RewardData> rows;
    isPossibleToPurchase = false;
    if (!preset) return rows;
    for (const auto& reward : preset->Rewards()) {
        if (!reward) continue;
        TQ::UI::RewardData row;
        row.Icon = reward->Icon();
        row.IsPossibleToTake = reward->IsPossibleToTake(systems, row.Text);
        // One reward that can be taken is enough to make the pack purchasable: false, true, false
        // gives true. A null preset, or one with only null rewards, gives no rows and false.
        isPossibleToPurchase = isPossibleToPurchase || row.IsPossibleToTake;
        rows.push_back(std::move(row));
    }
    return rows;
}

void RewardPackIAP::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    TQ::UI::RewardListPanel* list = nullptr;
    TQ::UI::StorePanel* store = nullptr;
    if (systems)
        if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) {
            list = ui->GetElementByType<TQ::UI::RewardListPanel>();
            store = ui->GetElementByType<TQ::UI::StorePanel>();
        }
    Setup(systems, store, list);
}

void RewardPackIAP::Setup(SystemHandler* systems, TQ::UI::StorePanel* storePanel, TQ::UI::RewardListPanel* rewardListPanel) {
    // Must come before _storePanel is replaced, because the old listener is removed from the
    // stored panel.
    Unsubscribe();
    _systems = systems;
    _storePanel = storePanel;
    _rewardListPanel = rewardListPanel;
    _purchaseListener = Vostrand::InApps::PurchaseManager::e_onPurchaseResult.Add(
        [this](const std::string& sku, bool result) { PurchaseCompleted(sku, result); });
    _iapButtons.clear();
    if (_storePanel) {
        _storeListener = _storePanel->OnMenuActive.Add(
            [this](const std::string& key, bool shown, TQ::UI::UIPanel* panel) { StoreActive(key, shown, panel); });
        // The buttons are collected once, so a button added to the panel later gets no rows until
        // Setup runs again.
        _iapButtons = _storePanel->gameObject()->GetComponentsInChildren<TQ::UI::IAPButton>(true);
    }
}

void RewardPackIAP::StoreActive(const std::string&, bool shown, TQ::UI::UIPanel*) {
    // Closing is ignored. Rows are rebuilt at each opening because what can still be taken may
    // have changed since the last one.
    if (!shown) return;
    for (const auto& entry : _buttons) {
        bool possible = false;
        auto rows = GenerateRewards(entry.Reward.get(), _systems, possible);
        // The search does not stop at the first match, so several buttons selling the same SKU all
        // get the rows.
        for (auto* button : _iapButtons)
            if (button->SKU() == entry.SKU)
                if (auto* view = button->GetComponent<TQ::UI::IAPButtonView>()) view->GenerateRewards(rows, possible);
    }
}

void RewardPackIAP::PurchaseCompleted(const std::string& sku, bool result) {
    if (!result) {
        Engine::Log::Message("ERROR PURCHASING!");
        return;
    }
    const IAPButtonData* entry = nullptr;
    // With no break, the last entry wins if a SKU is listed twice. A SKU that matches no pack
    // leaves entry null and nothing is granted.
    for (const auto& e : _buttons)
        if (e.SKU == sku) entry = &e;
    if (!entry || !entry->Reward) return;
    for (const auto& reward : entry->Reward->Rewards())
        if (reward) reward->Collect(_systems);
    if (_rewardListPanel) {
        bool possible = false;
        // The rows are built after Collect, so their text and availability reflect the state once
        // the rewards are granted. The purchasable flag is not needed here.
        _rewardListPanel->GenerateRewards(GenerateRewards(entry->Reward.get(), _systems, possible));
        _rewardListPanel->Show();
    }
    if (_storePanel)
        if (auto* converter = _storePanel->ConverterPanel()) converter->UpdatePanel();
}

void RewardPackIAP::Reflect(Engine::TypeBuilder<RewardPackIAP>& t) {
    t.Custom([](RewardPackIAP& pack, const Engine::Json& j) {
        auto it = j.find("_buttons");
        if (it == j.end() || !it->is_array()) return;
        // Cleared only once the data is known to hold an array; otherwise the existing packs stay.
        pack._buttons.clear();
        for (const auto& entry : *it) {
            if (!entry.is_object()) continue;
            IAPButtonData data;
            data.SKU = entry.value("SKU", std::string());
            if (auto r = entry.find("Reward"); r != entry.end()) data.Reward = TQ::Gameplay::Rewards::ReadPreset(*r);
            // An incomplete pack is logged but kept. Without a reward it yields empty rows in the
            // store and is skipped when purchased.
            if (data.SKU.empty() || !data.Reward) Engine::Log::Error("RewardPackIAP: a pack without product id or reward");
            pack._buttons.push_back(std::move(data));
        }
    });
}

}  // namespace TQ::SDK

ENGINE_TYPE(TQ::SDK::RewardPackIAP, "TQ.SDK.RewardPackIAP", IEntityComponentInit);
