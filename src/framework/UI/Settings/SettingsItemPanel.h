#pragma once
// One switch row of the settings panel: a check mark shown while the switch is on, an icon
// and the localized name ("[" + name without spaces + "]" in the text table, the bracketed
// key when the table lacks it). Its button flips the switch and raises OnToggle.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Button;
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

class SettingsItemPanel : public Engine::Component {
public:
    bool Value() const { return _toggle; }
    const std::string& Key() const { return _key; }
    const std::string& DisplayName() const { return _name; }
    // The group's header row for a member, the row itself for a header, null when ungrouped.
    SettingsItemPanel* Parent() const { return _parent.Get(); }
    void SetParent(SettingsItemPanel* parent) { _parent = parent; }
    // The table key of a display name: "Planet Sounds" -> "[PlanetSounds]".
    static std::string LocalizationKey(const std::string& name);

    void Initialize(const std::string& name, const std::string& key, const Engine::SpritePtr& icon);
    // Sets value and mark without raising anything.
    void SetToggle(bool value);
    // The button's action: flip, update the mark, raise OnToggle.
    void Toggle();
    void UpdateMark();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder<SettingsItemPanel>& t);

    Engine::Event<SettingsItemPanel&> OnToggle;

private:
    void Localize();

    Engine::Ref<Engine::Image> _mark;
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Label> _nameText;
    Engine::Ref<Engine::Button> _button;
    bool _toggle = false;
    std::string _name;
    std::string _key;
    Engine::WeakRef<SettingsItemPanel> _parent;
    Engine::ListenerId _localeListener = 0;
    bool _buttonBound = false;
};

}  // namespace TQ::UI
