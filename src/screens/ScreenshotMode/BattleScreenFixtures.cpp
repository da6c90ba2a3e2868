// Screenshot mode of the attack, battle, planning and reward screens: "attack" (the attack
// panel of an enemy region), "fighting" (a running attack, with the attack panel of its
// target), "planning", "nuke", "win", "lose", "rewards" (three rows), "reward_loading",
// "ad_skip" and "interstitial". The player is Germany, the enemy France (any two countries on
// a planet without them). Each screen hides the country selection of a first start.
#include <memory>

#include "engine/core/Registration.h"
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
#include "gameplay/Services/ScreensServices.h"
#include "world/Planet/CountryHandler.h"
#include "world/Units/UnitLoader.h"

namespace TQ::UI {

namespace {

// Picks the two countries the example screens are filled from. Either pointer may stay null, when
// there is no CountryHandler or too few countries with regions; Flag, Name and EnemyRegion accept
// that, so the screens need no checks of their own.
struct Example {
    std::shared_ptr<ICountry> player, enemy;

    explicit Example(SystemHandler* systems) {
        auto* countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
        if (!countries) return;
        // The preferred pair is taken by key wherever it stands in the list, and even if it has no
        // regions.
        for (const auto& c : countries->Countries()) {
            if (c->Key() == "DE") player = c;
            if (c->Key() == "FR") enemy = c;
        }
        // The second pass only fills gaps. With FR present but DE absent, enemy is already set and
        // the first other country with regions becomes the player. The comparisons keep one
        // country from taking both sides, and with neither key found the first two countries with
        // regions become player and enemy in that order.
        for (const auto& c : countries->Countries()) {
            if (c->Regions().empty()) continue;
            if (!player && c != enemy) player = c;
            else if (!enemy && c != player) enemy = c;
        }
    }
    // A null country and a country whose flag does not load both end at the same unknown-flag
    // sprite.
    static Engine::SpritePtr Flag(const std::shared_ptr<ICountry>& country) {
        auto flag = country ? country->LoadFlag() : nullptr;
        return flag ? flag : Engine::Sprite::Find("UI/SpriteAtlas:flag_unknown");
    }
    // The region's name in the current locale.
    static std::string Name(const std::shared_ptr<IRegion>& region) {
        // A fixed name stands in when there is no region, so the label is still filled.
        if (!region) return "Alsace";
        // The table's keys are region names in square brackets: a region named X is looked up as
        // [X]. If the locale has no such entry, the bare name without brackets is returned.
        auto text = Engine::Localization::Find(LocalizationTables::RegionLocalization, "[" + region->Name() + "]");
        return text ? *text : region->Name();
    }
    // Gives null for an index past the end as well as for a missing enemy. With a single enemy
    // region, index 0 gives that region and index 1 gives null, which Name turns into its fixed
    // text.
    std::shared_ptr<IRegion> EnemyRegion(size_t i) const {
        return enemy && enemy->Regions().size() > i ? enemy->Regions()[i] : nullptr;
    }
};

// From the authored tables, read for the few example rows.
std::string Glyph(bool army, const std::string& key) {
    // The loader lives only for this call. The glyph is returned as a string by value, so the
    // caller holds nothing that belongs to the loader.
    const UnitLoader units;
    if (army) {
        const auto& armies = units.ArmiesDictionary();
        auto it = armies.find(key);
        // An unknown key or an empty entry gives an empty string, so the unit simply appears
        // without a glyph. The buildings branch below follows the same rule.
        return it != armies.end() && it->second ? it->second->GlyphSprite() : std::string();
    }
    const auto& buildings = units.BuildingsDictionary();
    auto it = buildings.find(key);
    return it != buildings.end() && it->second ? it->second->GlyphSprite() : std::string();
}

using Scene = ScreenshotMode::Scene;

// Gets the panel a screen works on: first by type from the container, then by a search through the
// container's children. The result is null if both fail, so each caller checks it before use.
template <class T>
T* Find(Scene& scene) {
    // The country selection of a first start would cover the screen.
    ScreenshotMode::HideCountryChoice(scene);
    if (auto* t = scene.container.GetElementByType<T>()) return t;
    // Views that are not found by type.
    return scene.container.gameObject()->GetComponentInChildren<T>(true);
}

void Attack(Scene& scene) {
    auto* panel = Find<AttackPanel>(scene);
    if (!panel) return;
    Example e(&scene.systems);
    panel->SetShown(true);
    panel->UpdateFlag(Example::Flag(e.enemy));
    panel->UpdateRegionPower(57.6f, 100.0f);
    // The glyphs are joined into one string, so a building missing from the tables just drops out
    // of the line.
    panel->UpdateEconomicsInfo(Glyph(false, "FARM") + Glyph(false, "MINE") + Glyph(false, "BARRACKS"));
    panel->UpdateRebelInfo(0.35f, "1.2K<sprite=0>");
    panel->SetRebellionPurchaseAvailable(true);
}

void Fighting(Scene& scene) {
    auto* panel = Find<FightingPanel>(scene);
    if (!panel) return;
    Example e(&scene.systems);
    panel->Show();
    panel->SetFlags(Example::Flag(e.player), Example::Flag(e.enemy));
    // A constant replaces the random numbers, so whatever the panel derives from them is the same
    // in each run.
    panel->SetRandomSource([](float, float) { return 0.3f; });
    panel->UpdateData(120.0f, 80.0f, 200.0f, 12.0f);
}

void Planning(Scene& scene) {
    auto* panel = Find<PlanningPanel>(scene);
    if (!panel) return;
    Example e(&scene.systems);
    panel->SetShown(true);
    // The two entries differ in their last field, true for the first and false for the second, so
    // one picture holds both kinds of row. They use the enemy's regions 0 and 1.
    PlanningPanel::RegionData target{58.0f, Example::Name(e.EnemyRegion(0)), Example::Flag(e.enemy), true};
    PlanningPanel::RegionData unexplored{12.0f, Example::Name(e.EnemyRegion(1)), Example::Flag(e.enemy), false};
    panel->UpdateCountries({target, unexplored});
    panel->SetState(PlanningPanel::State::Attack);
    panel->UpdateBattleProgress(120.0f, 80.0f);
}

void Nuke(Scene& scene) {
    auto* panel = Find<NukePanel>(scene);
    if (!panel) return;
    panel->SetShown(true);
    panel->SetRegionPowerText("120");
}

void Result(Scene& scene, bool win) {
    auto* panel = Find<WinLosePanel>(scene);
    if (!panel) return;
    std::vector<UIUnitData> lost;
    // The losing list includes a count of 0 for tanks, so that the picture also covers a unit type
    // without losses.
    if (win) lost = {UIUnitData(2, Glyph(true, "INFANTRY"), "INFANTRY"), UIUnitData(1, Glyph(true, "TANK"), "TANK")};
    else lost = {UIUnitData(5, Glyph(true, "INFANTRY"), "INFANTRY"), UIUnitData(0, Glyph(true, "TANK"), "TANK"),
                 UIUnitData(3, Glyph(true, "AIRCRAFT"), "AIRCRAFT")};
    // The panel receives a pointer to a local list, which exists only until this function returns.
    panel->Show(&lost, win);
}

void Rewards(Scene& scene) {
    auto* panel = Find<RewardListPanel>(scene);
    if (!panel) return;
    std::vector<RewardData> rows(3);
    // The two arrays run in parallel with rows: index 0 pairs the coin icon with "+250", index 2
    // the ticket with "+2". A fourth example needs an entry in both, a larger rows vector and a
    // higher loop limit.
    const char* icons[] = {"coin", "gem", "ticket"};
    const char* texts[] = {"+250", "+5", "+2"};
    for (int i = 0; i < 3; ++i) {
        rows[i].Icon = Engine::Sprite::Find(std::string("UI/SpriteAtlas:") + icons[i]);
        rows[i].Text = texts[i];
        // The flag defaults to false, and GenerateRewards would then make the row inactive.
        rows[i].IsPossibleToTake = true;
    }
    panel->GenerateRewards(rows);
    // Opened without a callback, so a click on Get finds nothing to run.
    panel->Show();
}

// For the panels that need no example data; it does nothing if the panel is not found.
template <class T>
void ShowPanel(Scene& scene) {
    if (auto* panel = Find<T>(scene)) panel->Show();
}

void Interstitial(Scene& scene) {
    auto* popup = Find<InterstitialPopUp>(scene);
    if (!popup) return;
    popup->Show();
    popup->UpdateProgress(0.6f);
    popup->SetReward("+1.5K<sprite=0>");
}

// Each call looks up its own panel, so a missing attack panel does not keep the fighting panel
// from opening.
void AttackAndFighting(Scene& scene) {
    Attack(scene);
    Fighting(scene);
}

ENGINE_REGISTER(ScreenshotMode::Registrar("attack", Attack));
ENGINE_REGISTER(ScreenshotMode::Registrar("fighting", AttackAndFighting));
ENGINE_REGISTER(ScreenshotMode::Registrar("planning", Planning));
ENGINE_REGISTER(ScreenshotMode::Registrar("nuke", Nuke));
// A mode's function takes only the scene, so the lambdas here and below fix the outcome that
// Result needs.
ENGINE_REGISTER(ScreenshotMode::Registrar("win", [](Scene& s) { Result(s, true); }));
ENGINE_REGISTER(ScreenshotMode::Registrar("lose", [](Scene& s) { Result(s, false); }));
ENGINE_REGISTER(ScreenshotMode::Registrar("rewards", Rewards));
ENGINE_REGISTER(ScreenshotMode::Registrar("reward_loading", ShowPanel<RewardLoadingPanel>));
ENGINE_REGISTER(ScreenshotMode::Registrar("ad_skip", ShowPanel<ADSkipPanel>));
ENGINE_REGISTER(ScreenshotMode::Registrar("interstitial", Interstitial));

}  // namespace

}  // namespace TQ::UI
