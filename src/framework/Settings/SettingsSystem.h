#pragma once
// The player's on/off switches. At its turn in the boot it lays the switches out in the
// settings panel in the authored order (with groups), each shown with its stored value or its
// default, then replays the panel once so that every switch is stored and announced
// (OnValueChanged) to the listeners already attached. Every later change in the panel is
// stored and announced the same way. Values live in the preference store as key + "_SETTING"
// = 1 or 0; the store is not asked to write itself here.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/SystemHandler/ISystem.h"

namespace Engine {
class Button;
}
namespace TQ::UI {
class SettingsPanel;
}

namespace TQ::Settings {

class SettingsSystem : public Engine::Component, public ISystem {
public:
    static constexpr const char* KeySuffix = "_SETTING";

    enum class ElementType { DEFAULT = 0, START_GROUP = 1, END_GROUP = 2 };
    struct SettingItemElement {
        SettingsSystem::ElementType ElementType = SettingsSystem::ElementType::DEFAULT;
        std::string Type;  // the name of a SettingItem asset
        // The names a layout element can choose from.
        static std::vector<std::string> Names();
    };

    const std::vector<SettingItemElement>& Elements() const { return _settingElements; }
    const std::string& URL() const { return _url; }
    TQ::UI::SettingsPanel* Panel() const;

    // The stored value; false when nothing is stored, whatever the switch's default.
    bool GetValue(const std::string& type) const;
    // The stored value with the default given.
    static bool LoadSetting(const std::string& key, bool defaultOption);
    void Save(const std::map<std::string, bool>& values);
    // The address RedirectURL opens: _url itself, or for a path without a scheme the file URL
    // of that path beside the assets folder ("docs/PRIVACY.md").
    std::string ResolvedURL() const;
    // Opens the privacy policy in the platform's browser.
    void RedirectURL();

    void SetElements(std::vector<SettingItemElement> elements) { _settingElements = std::move(elements); }
    void Initialize(SystemHandler& handler) override;

    static void Reflect(Engine::TypeBuilder<SettingsSystem>& t);

    Engine::Event<const std::string&> OnValueChanged;

private:
    Engine::Ref<Engine::Button> _settingsButton;
    Engine::Ref<TQ::UI::SettingsPanel> _settingsPanel;
    std::vector<SettingItemElement> _settingElements;
    Engine::Ref<Engine::Button> _privacyPolicy;
    std::string _url;
};

// Base of plain components that react to one switch.
class Settingable {
public:
    virtual ~Settingable() = default;
    const std::string& SettingType() const { return settingType; }
    static std::vector<std::string> Settings();

protected:
    std::string settingType;
};

// Base of scene components that react to several switches.
class SettingableMono : public Engine::Component {
public:
    struct SettingsType {
        std::string SettingType;
    };
    const std::vector<SettingsType>& SettingTypes() const { return settingTypes; }
    static std::vector<std::string> Settings();

protected:
    std::vector<SettingsType> settingTypes;
};

}  // namespace TQ::Settings
