#pragma once
// What a store button shows: the store's title, description and price, a crossed-out "old"
// price, and one row per reward of its pack. A pack with nothing left to take cannot be bought.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/services/LocalStore.h"
#include "screens/Rewards/RewardElement.h"

namespace Engine {
class GameObject;
class Label;
}  // namespace Engine

namespace TQ::UI {

class IIAPButtonView {
public:
    virtual ~IIAPButtonView() = default;
    virtual void GenerateRewards(const std::vector<RewardData>& rewards, bool possibleToPurchase) = 0;
};

class IAPButtonView : public Engine::Component, public IIAPButtonView {
public:
    // 2 x (the whole number nearest to price + 0.05, halves to even) - 0.01, as a float prints.
    static std::string OldPrice(float price);

    void GenerateRewards(const std::vector<RewardData>& rewards, bool possibleToPurchase) override;
    void OnProductFetched(const Engine::StoreProduct& product);

    void Start() override;
    static void Reflect(Engine::TypeBuilder<IAPButtonView>& t);

private:
    Engine::Ref<Engine::Label> _title;
    Engine::Ref<Engine::Label> _descr;
    Engine::Ref<Engine::Label> _price;
    Engine::Ref<Engine::Label> _oldprice;
    Engine::Ref<Engine::GameObject> _rewardContent;
    Engine::Ref<RewardElement> _rewardTemplate;
};

}  // namespace TQ::UI
