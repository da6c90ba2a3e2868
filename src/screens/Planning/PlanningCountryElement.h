#pragma once
// One card of the planning panel: a region's name, power and owner flag. An unexplored
// region shows the authored unexplored name and "???" but still its owner's flag; no data
// (also before the first UpdateInfo) shows the authored empty-card name and flag. The
// authored texts are keys of the text table, shown as they stand when the table lacks them,
// and written again when the locale changes.
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

struct PlanningRegionData {
    float Power = 0;
    std::string RegionName;
    Engine::SpritePtr CountryFlag;
    bool Explored = false;
};

class PlanningCountryElement : public Engine::Component {
public:
    static constexpr const char* UnknownPower = "???";

    PlanningCountryElement() = default;

    // Null for an empty card. The body comes back a frame later when the card is shown, so
    // its layout settles out of sight.
    void UpdateInfo(const PlanningRegionData* data);

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder<PlanningCountryElement>& t);

private:
    // The labels and the flag for the data given last.
    void Fill();
    Engine::Sequence ShowBodyNextFrame();

    std::optional<PlanningRegionData> _data;
    Engine::ListenerId _localeListener = 0;

    std::string _regionNameString;
    std::string _unexploredString;
    std::string _swordGlyphIcon;
    Engine::SpritePtr _undefinedCountrySprite;
    Engine::Ref<Engine::GameObject> _body;
    Engine::Ref<Engine::Label> _regionNameText;
    Engine::Ref<Engine::Label> _powerText;
    Engine::Ref<Engine::Image> _countryFlagImage;
};

}  // namespace TQ::UI
