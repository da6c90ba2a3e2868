/*
 * Fills the settings panel from the authored layout and links it to the preference store and the
 * listeners. Initialize attaches the panel handlers first, then adds groups and items with their
 * current values, and calls UpdateData last, so events raised by that call already find their
 * handlers. OnSettingsChanged leads to Save, while OnValueChanged is passed on to this system's
 * own event. The handlers hold weak references, so an event arriving after the system or panel is
 * destroyed does nothing.
 */
#include "framework/Settings/SettingsSystem.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/assets/Assets.h"
#include "engine/core/TypeReflection.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Button.h"
#include "framework/Settings/SettingItem.h"
#include "framework/UI/Settings/SettingsPanel.h"

namespace TQ::Settings {

std::vector<std::string> SettingsSystem::SettingItemElement::Names() { return SettingItem::Names(); }
std::vector<std::string> Settingable::Settings() { return SettingItem::Names(); }
std::vector<std::string> SettingableMono::Settings() { return SettingItem::Names(); }

TQ::UI::SettingsPanel* SettingsSystem::Panel() const { return _settingsPanel.Get(); }

bool SettingsSystem::GetValue(const std::string& type) const { return Engine::Prefs::GetInt(type + KeySuffix, 0) == 1; }

// The default counts only when nothing is stored: with a default of true the lookup gives 1 and
// the result is true, while a stored 0 still gives false. Any stored number other than 1 reads as
// off.
bool SettingsSystem::LoadSetting(const std::string& key, bool defaultOption) {
    return Engine::Prefs::GetInt(key + KeySuffix, defaultOption ? 1 : 0) == 1;
}

// Writes only the keys it is given; entries of other switches stay untouched.
void SettingsSystem::Save(const std::map<std::string, bool>& values) {
    for (const auto& [key, on] : values) Engine::Prefs::SetInt(key + KeySuffix, on ? 1 : 0);
}

std::string SettingsSystem::ResolvedURL() const {
    if (_url.empty() || _url.find("://") != std::string::npos) return _url;
    // A path of the game's own: a file of the folder that holds the assets, as a file URL.
    std::error_code ec;
    // Goes one folder up from the assets: with them in /game/assets, docs/PRIVACY.md becomes
    // /game/docs/PRIVACY.md. The weak form accepts a file that does not exist, and the error code
    // keeps failures from throwing.
    std::filesystem::path file = std::filesystem::weakly_canonical(std::filesystem::absolute(Engine::Assets::Root(), ec) / ".." / _url, ec);
    std::string url = "file://";
    // Works byte by byte: a space becomes %20, and a UTF-8 letter of two bytes becomes two
    // escapes. The bytes are unsigned because isalnum must not be given negative values.
    for (unsigned char c : file.generic_string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') url += static_cast<char>(c);
        else url += fmt::format("%{:02X}", c);
    }
    return url;
}

void SettingsSystem::RedirectURL() { runtime().Platform().OpenURL(ResolvedURL()); }

void SettingsSystem::Initialize(SystemHandler&) {
    UI::SettingsPanel* panel = _settingsPanel.Get();
    // The panel is required and checked before any handler is attached; the two buttons are
    // optional.
    if (!panel) throw std::runtime_error("SettingsSystem has no settings panel");
    if (_settingsButton)
        _settingsButton->onClick += [p = Engine::WeakRef<UI::SettingsPanel>(panel)] {
            if (auto* shown = p.Get()) shown->Show();
        };
    panel->OnSettingsChanged += [self = Engine::WeakRef<SettingsSystem>(this)](const UI::SettingsPanel::Values& values) {
        if (auto* s = self.Get()) s->Save(values);
    };
    panel->OnValueChanged += [self = Engine::WeakRef<SettingsSystem>(this)](const std::string& key) {
        if (auto* s = self.Get(); s && !s->OnValueChanged.Empty()) s->OnValueChanged.Invoke(key);
    };

    const auto items = SettingItem::LoadAll();
    // Returns a pointer into items, which therefore must stay unchanged while the layout loop
    // runs.
    auto find = [&](const std::string& name) -> const SettingItem::Named* {
        for (const auto& n : items)
            if (n.key == name) return &n;
        return nullptr;
    };
    for (const auto& element : _settingElements) {
        // The end of a group needs no asset, so its Type is not looked up and may be empty.
        if (element.ElementType == ElementType::END_GROUP) {
            panel->EndGroup();
            continue;
        }
        const SettingItem::Named* named = find(element.Type);
        // The layout is authored data; a name without an asset stops the set-up here.
        if (!named) throw std::runtime_error("No setting item named " + element.Type);
        const SettingItem& item = *named->item;
        bool value = LoadSetting(named->key, item.DefaultOption());
        // A group's header is a switch as well, with its own key and value; the element type only
        // decides how the panel lays it out.
        if (element.ElementType == ElementType::START_GROUP) panel->AddGroup(item.Name(), named->key, item.Icon(), value);
        else panel->AddItem(item.Name(), named->key, item.Icon(), value);
    }
    // Must follow the loop, since the panel has all its rows only then.
    panel->UpdateData();
    if (_privacyPolicy)
        _privacyPolicy->onClick += [self = Engine::WeakRef<SettingsSystem>(this)] {
            if (auto* s = self.Get()) s->RedirectURL();
        };
}

void SettingsSystem::Reflect(Engine::TypeBuilder<SettingsSystem>& t) {
    t.Field("_settingsButton", &SettingsSystem::_settingsButton)
        .Field("_settingsPanel", &SettingsSystem::_settingsPanel)
        .Field("_privacyPolicy", &SettingsSystem::_privacyPolicy)
        .Field("_url", &SettingsSystem::_url)
        .Custom([](SettingsSystem& s, const Engine::Json& fields) {
            auto it = fields.find("_settingElements");
            // Without an array under this name the present elements stay; with one, even an empty
            // one, they are replaced.
            if (it == fields.end() || !it->is_array()) return;
            s._settingElements.clear();
            for (const auto& e : *it) {
                SettingItemElement element;
                // A missing number reads as 0, DEFAULT. The range is not checked here; Initialize
                // lays out anything but 1 and 2 as a plain item.
                element.ElementType = static_cast<ElementType>(e.value("ElementType", 0));
                element.Type = e.value("Type", std::string());
                s._settingElements.push_back(std::move(element));
            }
        });
}

}  // namespace TQ::Settings

ENGINE_TYPE(TQ::Settings::SettingsSystem, "TQ.Settings.SettingsSystem", Engine::Component);
ENGINE_TYPE(TQ::Settings::SettingableMono, "TQ.Settings.SettingableMono", Engine::Component);
