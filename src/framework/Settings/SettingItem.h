#pragma once
// One on/off switch, a data asset in the resource folder "Settings". The asset's own name
// is the switch's key: it names the preference entry (key + "_SETTING") and is what
// OnValueChanged carries.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Sprite.h"

namespace TQ::Settings {

class SettingItem : public Engine::Object {
public:
    static constexpr std::string_view Folder = "Settings";

    struct Named {
        std::string key;  // the asset's name
        std::shared_ptr<SettingItem> item;
    };

    // The display name, also the source of the row's localisation key.
    const std::string& Name() const { return _settingName; }
    bool DefaultOption() const { return _defaultOption; }
    const Engine::SpritePtr& Icon() const { return _settingIcon; }

    // Every SettingItem asset of the folder with its name, in sorted order.
    static std::vector<Named> LoadAll();
    // Their names.
    static std::vector<std::string> Names();

    static void Reflect(Engine::TypeBuilder<SettingItem>& t);

private:
    std::string _settingName;
    bool _defaultOption = false;
    Engine::SpritePtr _settingIcon;
};

}  // namespace TQ::Settings
