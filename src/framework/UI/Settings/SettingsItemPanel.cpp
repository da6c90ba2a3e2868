/*
 * Drives one switch row: its value, check mark and translated name. Initialize stores the name and
 * starts the first translation, and Start subscribes to locale changes so that the name is looked
 * up again. A click runs Toggle, which ends in OnToggle; SetToggle changes the same state
 * silently.
 */
#include "framework/UI/Settings/SettingsItemPanel.h"

#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/UI/Base/LocalizationTables.h"

namespace TQ::UI {

std::string SettingsItemPanel::LocalizationKey(const std::string& name) {
    std::string key = "[";
    // Drops the space character alone; other characters and their case stay, and an empty name
    // gives "[]".
    for (char c : name)
        if (c != ' ') key += c;
    return key + "]";
}

void SettingsItemPanel::Awake() {
    // The flag keeps a repeated Awake from binding twice; with two handlers one click would flip
    // the switch and flip it back.
    if (_button && !_buttonBound) {
        _buttonBound = true;
        _button->onClick += [self = Engine::WeakRef<SettingsItemPanel>(this)] {
            if (auto* row = self.Get()) row->Toggle();
        };
    }
}

void SettingsItemPanel::Initialize(const std::string& name, const std::string& key, const Engine::SpritePtr& icon) {
    _name = name;
    _key = key;
    if (_icon) _icon->SetSprite(icon);
    Localize();
}

void SettingsItemPanel::Localize() {
    // Ownerless: the rows are built while the panel is hidden, and hidden hosts do not run sequences.
    auto* runtime = Engine::Runtime::Current();
    if (!runtime) return;
    auto operation = Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, LocalizationKey(_name));
    // The runtime runs this sequence, not the row, so it can outlive the row; hence the weak
    // reference and the second check of the label.
    runtime->StartSequence(Engine::Localization::WhenDone(operation, [self = Engine::WeakRef<SettingsItemPanel>(this)](const std::string& text) {
        if (auto* row = self.Get(); row && row->_nameText) row->_nameText->SetText(text);
    }));
}

void SettingsItemPanel::Start() {
    // This listener captures a bare this, so it is valid only until the row is destroyed;
    // OnDestroy has to remove it.
    _localeListener = Engine::Localization::OnLocaleChanged += [this](const std::string&) { Localize(); };
}

void SettingsItemPanel::OnDestroy() {
    if (_localeListener) Engine::Localization::OnLocaleChanged.Remove(_localeListener);
    _localeListener = 0;
}

void SettingsItemPanel::SetToggle(bool value) {
    _toggle = value;
    UpdateMark();
}

void SettingsItemPanel::Toggle() {
    _toggle = !_toggle;
    UpdateMark();
    // Raised last, so listeners read the new value and see the mark already updated.
    OnToggle.Invoke(*this);
}

void SettingsItemPanel::UpdateMark() {
    if (_mark && _mark->gameObject()) _mark->gameObject()->SetActive(_toggle);
}

void SettingsItemPanel::Reflect(Engine::TypeBuilder<SettingsItemPanel>& t) {
    t.Field("_mark", &SettingsItemPanel::_mark)
        .Field("_icon", &SettingsItemPanel::_icon)
        .Field("_nameText", &SettingsItemPanel::_nameText)
        .Field("_button", &SettingsItemPanel::_button);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::SettingsItemPanel, "TQ.UI.SettingsItemPanel", Engine::Component);
