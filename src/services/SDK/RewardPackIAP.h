#pragma once
// Reward packs sold in the store: when the store screen opens, each pack's buttons show the
// rows of what it grants (a pack with nothing left to take cannot be bought); a successful
// purchase of a pack collects its rewards once, lists them and refreshes the converter.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "meta/Rewards/Reward.h"
#include "screens/Rewards/RewardElement.h"

class SystemHandler;

namespace TQ::UI {
class IAPButton;
class RewardListPanel;
class StorePanel;
class UIPanel;
}  // namespace TQ::UI

namespace TQ::SDK {

struct IAPButtonData {
    std::string SKU;
    TQ::Gameplay::Rewards::RewardPresetPtr Reward;
};

class RewardPackIAP : public Engine::Object, public IEntityComponentInit {
public:
    ~RewardPackIAP() override;

    std::vector<IAPButtonData> _buttons;

    static std::vector<TQ::UI::RewardData> GenerateRewards(const TQ::Gameplay::Rewards::RewardPreset* preset,
                                                            SystemHandler* systems, bool& isPossibleToPurchase);

    void Initialize(EntitySystem& system) override;
    // What Initialize finds: the systems, the store screen and the shared reward list.
    void Setup(SystemHandler* systems, TQ::UI::StorePanel* storePanel, TQ::UI::RewardListPanel* rewardListPanel);

    void StoreActive(const std::string& key, bool shown, TQ::UI::UIPanel* panel);
    void PurchaseCompleted(const std::string& sku, bool result);

    // "_buttons": [{"SKU": "tq.skips_pack_1", "Reward": "Rewards/Store/Skips1"}, ...], a preset path
    // or an inline typed preset.
    static void Reflect(Engine::TypeBuilder<RewardPackIAP>& t);

private:
    void Unsubscribe();

    SystemHandler* _systems = nullptr;
    TQ::UI::StorePanel* _storePanel = nullptr;
    TQ::UI::RewardListPanel* _rewardListPanel = nullptr;
    std::vector<TQ::UI::IAPButton*> _iapButtons;
    Engine::ListenerId _purchaseListener = 0;
    Engine::ListenerId _storeListener = 0;
};

}  // namespace TQ::SDK
