/*
 * Picks a power's sprite by walking a table of upper limits in its stored order.
 */
#include "screens/Planning/PowerSpriteDatabase.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/UIJson.h"

namespace TQ::UI {

void from_json(const nlohmann::json& j, PowerSpriteData& data) {
    // A missing limit becomes 0, which only a negative power can match.
    data.MaxPower = j.value("MaxPower", 0.0f);
    if (auto it = j.find("Image"); it != j.end()) it->get_to(data.Image);
}

Engine::SpritePtr PowerSpriteDatabase::GetImage(float power) const {
    // The first limit above the power wins, so entries must ascend. With limits 100 and 500, a
    // power of 99 takes the first, 100 the second, and 500 gets null.
    for (const auto& entry : _data)
        if (entry.MaxPower > power) return entry.Image;
    return nullptr;
}

void PowerSpriteDatabase::Reflect(Engine::TypeBuilder<PowerSpriteDatabase>& t) {
    t.Field("_playerColor", &PowerSpriteDatabase::_playerColor)
        .Field("_enemyColor", &PowerSpriteDatabase::_enemyColor)
        .Field("_data", &PowerSpriteDatabase::_data);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::PowerSpriteDatabase, "TQ.UI.PowerSpriteDatabase");
