// Example values of the attack, battle, planning and reward screens: the player is Germany,
// the enemy France (any two countries in a planet without them).
#include <memory>

#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "framework/UI/Base/LocalizationTables.h"
#include "framework/UI/Base/UIContainer.h"
#include "screens/Attack/AttackPanel.h"
#include "screens/Battle/FightingPanel.h"
#include "screens/Battle/NukePanel.h"
#include "screens/Battle/WinLosePanel.h"
#include "screens/Planning/PlanningPanel.h"
#include "screens/Rewards/ADSkipPanel.h"
#include "screens/Rewards/InterstitialPopUp.h"
#include "screens/Rewards/RewardListPanel.h"
#include "screens/Rewards/RewardLoadingPanel.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "world/Planet/CountryHandler.h"
#include "world/Units/UnitLoader.h"

namespace TQ::UI {

namespace {

struct Example {
    std::shared_ptr<ICountry> player, enemy;

    explicit Example(SystemHandler* systems) {
        auto* countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
        if (!countries) return;
        for (const auto& c : countries->Countries()) {
            if (c->Key() == "DE") player = c;
            if (c->Key() == "FR") enemy = c;
        }
        for (const auto& c : countries->Countries()) {
            if (c->Regions().empty()) continue;
            if (!player && c != enemy) player = c;
            else if (!enemy && c != player) enemy = c;
        }
    }
    static Engine::SpritePtr Flag(const std::shared_ptr<ICountry>& country) {
        auto flag = country ? country->Flag() : nullptr;
        return flag ? flag : Engine::Sprite::Find("UI/SpriteAtlas:flag_unknown");
    }
    // The region's name in the current locale.
    static std::string Name(const std::shared_ptr<IRegion>& region) {
        if (!region) return "Alsace";
        auto text = Engine::Localization::Find(LocalizationTables::RegionLocalization, "[" + region->Name() + "]");
        return text ? *text : region->Name();
    }
    std::shared_ptr<IRegion> EnemyRegion(size_t i) const {
        return enemy && enemy->Regions().size() > i ? enemy->Regions()[i] : nullptr;
    }
};

std::string Glyph(bool army, const std::string& key) {
    if (army) {
        const auto& armies = UnitLoader::ArmiesDictionary();
        auto it = armies.find(key);
        return it != armies.end() && it->second ? it->second->GlyphSprite() : std::string();
    }
    const auto& buildings = UnitLoader::BuildingsDictionary();
    auto it = buildings.find(key);
    return it != buildings.end() && it->second ? it->second->GlyphSprite() : std::string();
}

template <class T>
T* Find(ScreenshotScene& scene) {
    if (auto* t = scene.ui.GetElementByType<T>()) return t;
    // Views that are not found by type.
    return scene.ui.gameObject()->GetComponentInChildren<T>(true);
}

bool Attack(ScreenshotScene& scene) {
    auto* panel = Find<AttackPanel>(scene);
    if (!panel) return false;
    Example e(scene.systems);
    panel->SetShown(true);
    panel->UpdateFlag(Example::Flag(e.enemy));
    panel->UpdateRegionPower(57.6f, 100.0f);
    panel->UpdateEconomicsInfo(Glyph(false, "FARM") + Glyph(false, "MINE") + Glyph(false, "BARRACKS"));
    panel->UpdateRebelInfo(0.35f, "1.2K<sprite=0>");
    panel->SetRebellionPurchaseAvailable(true);
    return true;
}

bool Fighting(ScreenshotScene& scene) {
    auto* panel = Find<FightingPanel>(scene);
    if (!panel) return false;
    Example e(scene.systems);
    panel->Show();
    panel->SetFlags(Example::Flag(e.player), Example::Flag(e.enemy));
    panel->SetRandomSource([](float, float) { return 0.3f; });
    panel->UpdateData(120.0f, 80.0f, 200.0f, 12.0f);
    return true;
}

bool Planning(ScreenshotScene& scene) {
    auto* panel = Find<PlanningPanel>(scene);
    if (!panel) return false;
    Example e(scene.systems);
    panel->SetShown(true);
    PlanningPanel::RegionData target{58.0f, Example::Name(e.EnemyRegion(0)), Example::Flag(e.enemy), true};
    PlanningPanel::RegionData unexplored{12.0f, Example::Name(e.EnemyRegion(1)), Example::Flag(e.enemy), false};
    panel->UpdateCountries({target, unexplored});
    panel->SetState(PlanningPanel::State::Attack);
    panel->UpdateBattleProgress(120.0f, 80.0f);
    return true;
}

bool Nuke(ScreenshotScene& scene) {
    auto* panel = Find<NukePanel>(scene);
    if (!panel) return false;
    panel->SetShown(true);
    panel->SetRegionPowerText("120");
    return true;
}

bool Result(ScreenshotScene& scene, bool win) {
    auto* panel = Find<WinLosePanel>(scene);
    if (!panel) return false;
    std::vector<UIUnitData> lost;
    if (win) lost = {UIUnitData(2, Glyph(true, "INFANTRY"), "INFANTRY"), UIUnitData(1, Glyph(true, "TANK"), "TANK")};
    else lost = {UIUnitData(5, Glyph(true, "INFANTRY"), "INFANTRY"), UIUnitData(0, Glyph(true, "TANK"), "TANK"),
                 UIUnitData(3, Glyph(true, "AIRCRAFT"), "AIRCRAFT")};
    panel->Show(&lost, win);
    return true;
}

bool Rewards(ScreenshotScene& scene) {
    auto* panel = Find<RewardListPanel>(scene);
    if (!panel) return false;
    std::vector<RewardData> rows(3);
    const char* icons[] = {"coin", "gem", "ticket"};
    const char* texts[] = {"+250", "+5", "+2"};
    for (int i = 0; i < 3; ++i) {
        rows[i].Icon = Engine::Sprite::Find(std::string("UI/SpriteAtlas:") + icons[i]);
        rows[i].Text = texts[i];
        rows[i].IsPossibleToTake = true;
    }
    panel->GenerateRewards(rows);
    panel->Show();
    return true;
}

template <class T>
bool ShowPanel(ScreenshotScene& scene) {
    auto* panel = Find<T>(scene);
    if (panel) panel->Show();
    return panel != nullptr;
}

bool Interstitial(ScreenshotScene& scene) {
    auto* popup = Find<InterstitialPopUp>(scene);
    if (!popup) return false;
    popup->Show();
    popup->UpdateProgress(0.6f);
    popup->SetReward("+1.5K<sprite=0>");
    return true;
}

}  // namespace

std::vector<ScreenshotFixture> BattleScreenFixtures() {
    return {
        {"attack", Attack},
        {"fighting", Fighting},
        {"planning", Planning},
        {"nuke", Nuke},
        {"win", [](ScreenshotScene& s) { return Result(s, true); }},
        {"lose", [](ScreenshotScene& s) { return Result(s, false); }},
        {"rewards", Rewards},
        {"reward_loading", ShowPanel<RewardLoadingPanel>},
        {"ad_skip", ShowPanel<ADSkipPanel>},
        {"interstitial", Interstitial},
    };
}

}  // namespace TQ::UI
