/*
 * Grants skins through the scene's skin shop, which is looked up anew at each call. Collect
 * unlocks the listed keys and fills up with random skins, IsPossibleToTake limits the promised
 * number to what the shop still offers, and Reflect reads the settings.
 */
#include "meta/Rewards/SkinItemReward.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "meta/Skins/SkinShop.h"

namespace TQ::Gameplay::Rewards {

Skins::SkinShop* SkinItemReward::Shop(SystemHandler* systems) {
    Skins::SkinShop* shop = nullptr;
    if (systems) SystemHandlerExtension::TryGetEntitySystemComponent(*systems, shop);
    return shop;
}

void SkinItemReward::Collect(SystemHandler* systems) {
    auto* shop = Shop(systems);
    if (!shop) {
        Engine::Log::Error("A skin reward found no skin shop");
        return;
    }
    for (const auto& key : _keysToOpen) shop->UnlockFullSkinItem(_skinType, key, false);
    // Each listed key takes one place: a maximum of 3 with 1 key leaves 2 random skins. With more
    // keys than the maximum all of them are still unlocked and no random one follows.
    const int rest = _maxCount - static_cast<int>(_keysToOpen.size());
    if (rest > 0) shop->UnlockRandomSkins(_skinType, rest);
}

bool SkinItemReward::IsPossibleToTake(SystemHandler* systems, std::string& text) {
    auto* shop = Shop(systems);
    // No shop counts as no skins left, so the text is "0" and the answer false. With 2 left and a
    // maximum of 3 the text is "2".
    const int left = shop ? static_cast<int>(shop->GetAvailableSkinKeys(_skinType).size()) : 0;
    const int count = std::min(_maxCount, left);
    text = std::to_string(count);
    return count > 0;
}

void SkinItemReward::Reflect(Engine::TypeBuilder<SkinItemReward>& t) {
    t.Field("_maxCount", &SkinItemReward::_maxCount).Field("_keysToOpen", &SkinItemReward::_keysToOpen).Custom([](SkinItemReward& r, const Engine::Json& j) {
        if (auto it = j.find("_skinType"); it != j.end() && it->is_number_integer()) {
            const int type = it->get<int>();
            // The range is checked before the cast; a number outside it is logged and the kind
            // stays as it was.
            if (type >= 0 && type <= 2) r._skinType = static_cast<Services::SkinType>(type);
            else Engine::Log::Error("A skin reward names the unknown skin kind {}", type);
        }
    });
}

}  // namespace TQ::Gameplay::Rewards

ENGINE_TYPE(TQ::Gameplay::Rewards::SkinItemReward, "TQ.Gameplay.Rewards.SkinItemReward", TQ::Gameplay::Rewards::Reward);
