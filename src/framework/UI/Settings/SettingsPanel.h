#pragma once
// The settings panel ("settings"): a list of on/off rows with optional groups. A group has a
// header row and indented member rows; the header is on exactly when all members are. The
// panel does not know what the switches mean: the settings system fills it (AddItem,
// AddGroup, EndGroup), replays it once (UpdateData) and listens to its two events. It also
// carries the clear-saves button, which the save reset takes.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "framework/UI/Base/UIPanel.h"
#include "framework/UI/Settings/SettingsItemPanel.h"

namespace TQ::UI {

class SettingsPanel : public UIPanel {
public:
    static constexpr const char* PanelKey = "settings";
    using Values = std::map<std::string, bool>;

    // An ungrouped row, or the header row of a group.
    struct Item {
        virtual ~Item() = default;
        SettingsItemPanel* SettingItem = nullptr;
    };
    struct Group : Item {
        std::vector<SettingsItemPanel*> SettingItems;
    };

    Engine::Button* ClearSavesButton() const { return _clearSavesButton.Get(); }
    // Top-level entries in display order; null before the first AddItem or AddGroup.
    const std::vector<std::unique_ptr<Item>>* SettingItems() const { return _settingItems ? &*_settingItems : nullptr; }
    // Every row's key and value, members after their header.
    Values CollectValues() const;

    // Building the list; "Group incomplete!" and "Group not started!" are thrown on a wrong order.
    void AddItem(const std::string& name, const std::string& key, const Engine::SpritePtr& icon, bool option);
    void AddGroup(const std::string& name, const std::string& key, const Engine::SpritePtr& icon, bool option);
    void EndGroup();
    // Runs Toggled for every switch (a group's members, not its header), as the start-up replay.
    void UpdateData();
    // One change: a header sets its members, a member makes the header the members' conjunction.
    void Toggled(SettingsItemPanel& item);

    void Show() override;
    void Hide() override;
    void Awake() override;

    static void Reflect(Engine::TypeBuilder<SettingsPanel>& t);

    Engine::Event<const std::string&> OnValueChanged;
    Engine::Event<const Values&> OnSettingsChanged;

private:
    SettingsItemPanel* CreateRow(const Engine::TemplateRef& source);
    void Attach(SettingsItemPanel& row);

    Engine::TemplateRef _1levelTemplate;
    Engine::TemplateRef _2levelTemplate;
    Engine::Ref<Engine::GameObject> _content;
    Engine::Ref<Engine::Button> _clearSavesButton;
    Engine::Ref<Engine::Button> _closeButton;  // hides the panel
    std::optional<std::vector<std::unique_ptr<Item>>> _settingItems;
    Group* _currentGroup = nullptr;
};

}  // namespace TQ::UI
