/*
 * Finds the switch assets in the settings folder and pairs each with its file name, which serves
 * as its key. LoadAll builds a new list at every call, and Names goes through it, so asking for
 * names loads the assets too.
 */
#include "framework/Settings/SettingItem.h"

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Settings {

std::vector<SettingItem::Named> SettingItem::LoadAll() {
    std::vector<Named> out;
    for (const auto& path : Engine::Assets::List(Folder))
        if (auto item = std::dynamic_pointer_cast<SettingItem>(Engine::Assets::LoadObject(path, true)))
            out.push_back({std::filesystem::path(path).filename().string(), std::move(item)});
    return out;
}

std::vector<std::string> SettingItem::Names() {
    std::vector<std::string> names;
    for (const auto& n : LoadAll()) names.push_back(n.key);
    return names;
}

void SettingItem::Reflect(Engine::TypeBuilder<SettingItem>& t) {
    t.Field("_settingName", &SettingItem::_settingName)
        .Field("_defaultOption", &SettingItem::_defaultOption)
        .Field("_settingIcon", &SettingItem::_settingIcon);
}

}  // namespace TQ::Settings

ENGINE_TYPE(TQ::Settings::SettingItem, "TQ.Settings.SettingItem");
