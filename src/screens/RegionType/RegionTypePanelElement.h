#pragma once
// One card of the region type panel: the buildings the type brings as inline sprites and how
// many of the player's regions already have it. A click on the card's button raises
// OnClicked with the card's type once the card is initialised.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Label;
}

namespace TQ::UI {

class RegionTypePanelElement : public Engine::Component {
public:
    static constexpr const char* CountFormat = "<color=#313642>{0}<sprite=4></color>{1} {2}";

    RegionTypePanelElement() = default;

    const std::string& Type() const { return _type; }
    bool IsInitialized() const { return _initialized; }
    // The count label's text for a count, the planet icon and the looked-up owned text.
    static std::string CountText(int regionsCount, const std::string& planetIcon, const std::string& owned);

    // Stores the type and wires the card's button.
    void Initialize(const std::string& type);
    // The buildings label now, the count label once its text has been looked up.
    void UpdateInfo(const std::string& availableBuildings, int regionsCount);

    Engine::Event<const std::string&> OnClicked;

    static void Reflect(Engine::TypeBuilder<RegionTypePanelElement>& t);

private:
    std::string _planetIcon = "<sprite=4>";
    Engine::Ref<Engine::Label> _regionsCountText;
    // The key is spelled so.
    std::string _owenedLocalizationKey = "[Owened]";
    Engine::Ref<Engine::Label> _availableBuildingsText;
    std::string _type;
    bool _initialized = false;
    Engine::SequenceId _countLookUp = 0;
};

}  // namespace TQ::UI
