#pragma once
// Name and owner of the selected region. SetCountryInfo looks up, one after the other and a
// frame each, the owner's name ("Country Localization"), the owner template (the text table,
// under _localizationKey), the title ("Region Localization", then "Country Localization"
// when the region table lacks it) and writes both lines at the end; what no table holds is
// shown raw. A newer call stops the running look-ups, so the panel always ends up naming the
// last region given. The look-ups run on the scene-independent host, so they finish while the
// panel is hidden. A locale change writes both lines again.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WeakRef.h"
#include "engine/scene/SequenceRunner.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"

namespace Engine {
class Label;
}

namespace TQ::UI {

class CountryPanel : public Engine::Component, public IUIElementType, public TQ::Gameplay::Services::ICountryPanel {
public:
    // Queries
    const std::string& LocalizationKey() const { return _localizationKey; }
    // Whether look-ups are still under way.
    bool Pending() const;

    // Changes
    void SetShown(bool shown) override;
    void SetCountryInfo(const std::string& title, const std::string& ownerCountryName) override;

    void Start() override;
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder<CountryPanel>& t);

private:
    void StopLookUps();

    Engine::Ref<Engine::Label> _countryText;
    Engine::Ref<Engine::Label> _regionText;
    std::string _localizationKey = "Text Localization/[OwenedBy]";
    std::string _countryName;
    std::string _regionName;
    bool _named = false;
    Engine::ListenerId _localeListener = 0;
    Engine::WeakRef<Engine::Component> _lookUpHost;
    Engine::SequenceId _lookUps = 0;
};

}  // namespace TQ::UI
