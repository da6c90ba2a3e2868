#pragma once
// Icons of the power badges by power (the first entry whose bound is above the power) and
// the tints of own and other regions.
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Sprite.h"

namespace TQ::UI {

struct PowerSpriteData {
    float MaxPower = 0;  // exclusive upper bound
    Engine::SpritePtr Image;
};

void from_json(const nlohmann::json& j, PowerSpriteData& data);

class PowerSpriteDatabase : public Engine::Object {
public:
    // Null when the power reaches every bound (or the list is empty).
    Engine::SpritePtr GetImage(float power) const;
    const glm::vec4& GetColor(bool isPlayer) const { return isPlayer ? _playerColor : _enemyColor; }
    const std::vector<PowerSpriteData>& Data() const { return _data; }

    void SetColors(const glm::vec4& player, const glm::vec4& enemy) {
        _playerColor = player;
        _enemyColor = enemy;
    }
    void SetData(std::vector<PowerSpriteData> data) { _data = std::move(data); }

    static void Reflect(Engine::TypeBuilder<PowerSpriteDatabase>& t);

private:
    glm::vec4 _playerColor{1.0f};
    glm::vec4 _enemyColor{1.0f};
    std::vector<PowerSpriteData> _data;
};

}  // namespace TQ::UI
