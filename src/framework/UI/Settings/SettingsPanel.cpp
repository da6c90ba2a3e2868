/*
 * Builds the list of switch rows and keeps group headers and members in step. AddItem adds to the
 * open group if there is one, otherwise to the top level; AddGroup opens a group and EndGroup
 * closes it. A row's OnToggle leads to Toggled, which first settles the group and then raises
 * OnSettingsChanged with all values, followed by OnValueChanged for the keys concerned. UpdateData
 * sends the existing rows through the same path.
 */
#include "framework/UI/Settings/SettingsPanel.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"

namespace TQ::UI {

void SettingsPanel::Awake() {
    if (_closeButton)
        _closeButton->onClick += [self = Engine::WeakRef<SettingsPanel>(this)] {
            if (auto* panel = self.Get()) panel->Hide();
        };
}

SettingsItemPanel* SettingsPanel::CreateRow(const Engine::TemplateRef& source) {
    auto tmpl = source.Get();
    if (!tmpl) throw std::runtime_error("The settings row template " + source.path + " is missing");
    // Without a _content object the rows are placed directly under the panel's own object.
    Engine::GameObject* parent = _content ? _content.Get() : gameObject();
    Engine::GameObject* object = runtime().Instantiate(*tmpl, parent);
    auto* row = object ? object->GetComponent<SettingsItemPanel>() : nullptr;
    if (!row) throw std::runtime_error("The settings row template " + source.path + " has no SettingsItemPanel");
    return row;
}

void SettingsPanel::Attach(SettingsItemPanel& row) {
    row.OnToggle += [self = Engine::WeakRef<SettingsPanel>(this)](SettingsItemPanel& changed) {
        if (auto* panel = self.Get()) panel->Toggled(changed);
    };
}

void SettingsPanel::AddItem(const std::string& name, const std::string& key, const Engine::SpritePtr& icon, bool option) {
    if (!_settingItems) _settingItems.emplace();
    // An open group decides both the template and, further down, where the row is stored.
    SettingsItemPanel* row = CreateRow(_currentGroup ? _2levelTemplate : _1levelTemplate);
    row->Initialize(name, key, icon);
    // Set before Attach, and SetToggle raises nothing, so building the list does not report
    // changes.
    row->SetToggle(option);
    Attach(*row);
    if (_currentGroup) {
        row->SetParent(_currentGroup->SettingItem);
        _currentGroup->SettingItems.push_back(row);
    } else {
        auto item = std::make_unique<Item>();
        item->SettingItem = row;
        _settingItems->push_back(std::move(item));
    }
}

void SettingsPanel::AddGroup(const std::string& name, const std::string& key, const Engine::SpritePtr& icon, bool option) {
    if (!_settingItems) _settingItems.emplace();
    // Groups do not nest: the previous one must be closed with EndGroup first. The check precedes
    // CreateRow, so a refused call leaves no stray row behind.
    if (_currentGroup) throw std::logic_error("Group incomplete!");
    SettingsItemPanel* header = CreateRow(_1levelTemplate);
    header->Initialize(name, key, icon);
    header->SetToggle(option);
    // The header is its own parent, so Toggled finds the group by the same comparison for a header
    // and for a member.
    header->SetParent(header);
    Attach(*header);
    auto group = std::make_unique<Group>();
    group->SettingItem = header;
    // Taken before the move below. The pointer stays valid when the vector grows, because the
    // group lives on the heap and only its owner pointer is moved.
    _currentGroup = group.get();
    _settingItems->push_back(std::move(group));
}

void SettingsPanel::EndGroup() {
    if (!_currentGroup) throw std::logic_error("Group not started!");
    _currentGroup = nullptr;
}

SettingsPanel::Values SettingsPanel::CollectValues() const {
    Values values;
    auto add = [&](const SettingsItemPanel* row) {
        if (!row) return;
        // emplace does not overwrite, so with a duplicate key the value of the row listed first is
        // kept and the later one is logged.
        if (!values.emplace(row->Key(), row->Value()).second) Engine::Log::Error("Setting key {} is listed twice", row->Key());
    };
    if (!_settingItems) return values;
    for (const auto& item : *_settingItems) {
        add(item->SettingItem);
        // Item has a virtual destructor, which lets dynamic_cast tell groups from single rows.
        if (auto* group = dynamic_cast<const Group*>(item.get()))
            for (const auto* member : group->SettingItems) add(member);
    }
    return values;
}

void SettingsPanel::Toggled(SettingsItemPanel& item) {
    Group* group = nullptr;
    // Ungrouped rows have no parent, so group stays null and the change is reported without
    // touching other rows.
    if (_settingItems && item.Parent())
        for (const auto& entry : *_settingItems)
            if (auto* g = dynamic_cast<Group*>(entry.get()); g && g->SettingItem == item.Parent()) group = g;

    std::vector<SettingsItemPanel*> changed;
    if (group) {
        // The header ends up as the conjunction of its members. With members on and off, switching
        // the second one on gives true and turns the header on; switching either off again turns
        // it off. A header click first copies its value to each member, so the conjunction then
        // agrees with the click.
        bool all = true;
        for (auto* member : group->SettingItems) {
            if (&item == group->SettingItem) {
                member->SetToggle(item.Value());
                // SetToggle is silent, so the members moved by a header are collected here and
                // reported by key below.
                changed.push_back(member);
            }
            all = all && member->Value();
        }
        group->SettingItem->SetToggle(all);
    }
    // Copies: a listener may destroy rows.
    const std::string key = item.Key();
    // Gathered before the first event, after which the row pointers may no longer be valid.
    std::vector<std::string> memberKeys;
    for (auto* member : changed) memberKeys.push_back(member->Key());

    // The full set goes out first, with header and members already consistent. Clicking a header
    // with two members then raises OnValueChanged three times: header key first, then the members
    // in list order.
    OnSettingsChanged.Invoke(CollectValues());
    OnValueChanged.Invoke(key);
    for (const auto& k : memberKeys) OnValueChanged.Invoke(k);
}

void SettingsPanel::UpdateData() {
    if (!_settingItems) return;
    std::vector<SettingsItemPanel*> rows;
    for (const auto& item : *_settingItems) {
        // Headers are left out because replaying one would force its value onto its members,
        // whereas replaying a member derives the header from them.
        if (auto* group = dynamic_cast<Group*>(item.get())) rows.insert(rows.end(), group->SettingItems.begin(), group->SettingItems.end());
        else rows.push_back(item->SettingItem);
    }
    // Each replayed row raises both events, so three ungrouped rows give three OnSettingsChanged
    // calls.
    for (auto* row : rows)
        if (row) Toggled(*row);
}

void SettingsPanel::Show() { SetShown(PanelKey, true); }
void SettingsPanel::Hide() { SetShown(PanelKey, false); }

void SettingsPanel::Reflect(Engine::TypeBuilder<SettingsPanel>& t) {
    t.Field("_1levelTemplate", &SettingsPanel::_1levelTemplate)
        .Field("_2levelTemplate", &SettingsPanel::_2levelTemplate)
        .Field("_content", &SettingsPanel::_content)
        .Field("_clearSavesButton", &SettingsPanel::_clearSavesButton)
        .Field("_closeButton", &SettingsPanel::_closeButton);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::SettingsPanel, "TQ.UI.SettingsPanel", TQ::UI::UIPanel);
