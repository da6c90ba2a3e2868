#pragma once
// A region's flag, name and army levels: one authored row per army type the widget can
// show, each with a star bar and a blinking losses mark.
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

struct UnitData {
    std::string Key;
    int Level = 0;

    UnitData(std::string key, int level) : Key(std::move(key)), Level(level) {}
};

// One army row: its authored key and the stars whose fill shows the level (level 5 fills them).
class UnitInfo : public Engine::Component {
public:
    UnitInfo() = default;

    const std::string& Key() const { return key; }
    bool Blinking() const { return _blink != 0; }

    // The key argument is not used: the row stands for its authored key.
    void Set(const std::string& key, int level);
    // Resets the stars to white; with animate (and the row active) they blink red until the
    // next call or until the row is switched off.
    void AnimateLosses(bool animate);

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Engine::TypeBuilder<UnitInfo>& t);

private:
    Engine::Sequence Blink();
    void SetTint(float m);

    std::string key;
    Engine::Ref<Engine::Image> stars;
    Engine::SequenceId _blink = 0;
};

class RegionInfo : public Engine::Component {
public:
    RegionInfo() = default;

    void SetInfo(Engine::SpritePtr flag, const std::string& name, const std::vector<UnitData>& units);
    // Shows the row of each given unit's key with its level, the other rows hidden; only as
    // many units as there are rows are looked at.
    void SetInfo(const std::vector<UnitData>& units);

    static void Reflect(Engine::TypeBuilder<RegionInfo>& t);

private:
    Engine::Ref<Engine::Image> countryFlag;
    Engine::Ref<Engine::Label> countryName;
    std::vector<Engine::Ref<UnitInfo>> unitInfos;
};

}  // namespace TQ::UI
