/*
 * Unlocks developer cheats once the player's country name equals the code of the day, and ties the
 * cheat panel's controls to game actions. Initialize finds the panel and the name source, then
 * passes the current name and later changes to TryInitialize, which calls Wire on a match;
 * _initialized keeps that to one time. The actions look up their targets when used, not at wiring,
 * and skip those that are missing. UpdateIncomeMultiplier stands apart and does not need the
 * unlock.
 */
#include "services/Cheats/CheatSystem.h"

#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "framework/Dev/DevTools.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Controllers/PlayerCountryNameChanger.h"
#include "gameplay/Services/AutoConquerService.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/ScreensServices.h"
#include "gameplay/Services/SkinServices.h"
#include "meta/Skins/SkinShop.h"
#include "screens/Cheats/CheatPanel.h"
#include "services/Ads/InterstitialCheatMode.h"
#include "services/Ads/RewardADManager.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"

namespace TQ::Cheats {

using namespace TQ::Gameplay;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

// The day comes from the local clock, so the code changes at local midnight. The default format
// gives "dev-17-cheat" on the 17th.
std::string CheatSystem::GetActualCode(const std::string& format) {
    return Engine::Format::Apply(format, Engine::Clock::LocalNow().day);
}

void CheatSystem::Initialize(SystemHandler& handler) {
    _systemHandler = &handler;
    if (!_config || !_config->CheatsEnabled) return;
    // The panel must be looked up before any name is tried: a matching name runs Wire at once, and
    // Wire takes _cheatPanel as it stands.
    if (auto* ui = handler.GetSystemOfType<UI::UIService>()) _cheatPanel = ui->GetElementByType<UI::CheatPanel>();
    Controllers::PlayerCountryNameChanger* names = nullptr;
    if (!SystemHandlerExtension::TryGetEntitySystemComponent(handler, names) || !names) return;
    names->OnPlayerNameChanged += [this](const std::string& name) { TryInitialize(name); };
    // The name may have been set before the subscription, in which case no event would bring it
    // here.
    if (auto name = names->PlayerName()) TryInitialize(*name);
}

// Can be called for every rename: a wrong name changes nothing, and a later right one still
// unlocks. The code is worked out anew on each call, so yesterday's code no longer matches today.
void CheatSystem::TryInitialize(const std::string& name) {
    if (_initialized || !_config || !_config->CheatsEnabled || name.empty()) return;
    if (name != GetActualCode(_config->CodeFormat)) return;
    Wire();
}

void CheatSystem::Wire() {
    // Set before the panel check, so an unlock without a panel still counts and later names do not
    // run Wire again.
    _initialized = true;
    Engine::Log::Message("CheatSystem: cheats unlocked");
    UI::CheatPanel* panel = _cheatPanel;
    if (!panel) return;
    panel->Initialize();
    panel->AddVisibilityTrigger([this](bool on) {
        if (auto* area = _mainArea.Get()) area->SetActive(on);
    });
    panel->Add100xHard([] {
        if (auto* wallet = Wallet::Instance()) wallet->Add(ResourceType::Hard, 100.0f);
    });
    panel->Add10xSkips([] {
        if (auto* wallet = Wallet::Instance()) wallet->Add(ResourceType::Advertise_skip, 10.0f);
    });
    panel->Add60xIncome([this] { AddIncome(60); });
    panel->Add600xIncome([this] { AddIncome(600); });
    panel->AddUpgradeArmies([this] { UpgradeArmies(); });
    panel->AddUpgradeBuildings([this] { UpgradeBuildings(); });
    panel->AddOpenSkins([this] { OpenSkins(); });
    panel->AddConsoleTrigger([](bool on) {
        if (auto* console = Dev::DevTools::GetInstance()) console->SetShown(on);
    });
    panel->AddAutoConquerTrigger([this](bool on) {
        if (auto* auto_ = Services::FindNeighbour<Services::IAutoConquer>(_systemHandler)) auto_->UpdateState(on);
    });
    // Only stores a flag; nothing else happens when the control is used.
    panel->AddNextSessionDebug([] { Engine::Prefs::SetInt(NextSessionDebugKey, 1); });
    panel->AddNoADSModeTrigger([this](bool on) { SetNoAdsMode(on); });
    panel->AddForceEnemyAttack([this](bool on) {
        if (!_systemHandler) return;
        auto* ui = _systemHandler->GetSystemOfType<UI::UIService>();
        // The button is found by its interface; the dynamic_cast crosses to the component side of
        // the same object to reach its game object, and gives null if there is none.
        auto* button = ui ? dynamic_cast<Engine::Component*>(ui->GetElementByType<Services::ITestAIButton>()) : nullptr;
        if (button) button->gameObject()->SetActive(on);
    });
    panel->AddMediationDebug([] {});
    // The unlock itself opens the console, without waiting for the panel's trigger.
    if (auto* console = Dev::DevTools::GetInstance()) console->SetShown(true);
}

// Pays the given number of seconds at the present income: with Income() at 2.5, 60 seconds add 150
// Soft.
void CheatSystem::AddIncome(float seconds) {
    auto* wallet = Wallet::Instance();
    auto* income = Services::FindNeighbour<Controllers::IncomeHandler>(_systemHandler);
    if (wallet && income) wallet->Add(ResourceType::Soft, income->Income() * seconds);
}

namespace {
// Null when there is no handler, no country system or no player country yet; callers must check.
std::shared_ptr<ICountry> PlayerCountry(SystemHandler* systems) {
    auto* countries = systems ? Planet::CountryHandler::From(systems) : nullptr;
    return countries ? countries->PlayerCountry() : nullptr;
}
}  // namespace

void CheatSystem::UpgradeArmies() {
    auto player = PlayerCountry(_systemHandler);
    if (!player) return;
    // A copy: a level change may move regions between lists.
    const auto regions = player->Regions();
    // The level is set, not raised, so a second use asks for the same level 5 again.
    for (const auto& region : regions)
        for (const auto& army : region->Armies())
            if (army) army->SetLevel(UpgradeLevel);
}

void CheatSystem::UpgradeBuildings() {
    auto player = PlayerCountry(_systemHandler);
    if (!player) return;
    // A copy for the same reason as in UpgradeArmies.
    const auto regions = player->Regions();
    for (const auto& region : regions)
        for (const auto& building : region->Buildings())
            if (building) building->SetLevel(UpgradeLevel);
}

void CheatSystem::OpenSkins() {
    auto* shop = Services::FindNeighbour<Skins::SkinShop>(_systemHandler);
    if (!shop) return;
    for (auto type : {Services::SkinType::Face, Services::SkinType::Hat, Services::SkinType::Flag}) {
        // The keys are copied first, so the loop does not walk the shop's own list while items are
        // being unlocked.
        const auto keys = shop->Keys(type);
        for (const auto& key : keys) shop->UnlockFullSkinItem(type, key, false);
    }
}

// Rewarded ads and interstitials are switched separately; if one service is absent the other still
// gets the mode.
void CheatSystem::SetNoAdsMode(bool on) {
    if (auto* broker = Services::FindNeighbour<TQ::SDK::RewardADManager>(_systemHandler)) broker->SetCheatMode(on);
    if (auto* scheduler = Services::FindNeighbour<TQ::SDK::IInterstitialCheatMode>(_systemHandler)) scheduler->SetCheatMode(on);
}

// Uses the handler it is given, so it does not depend on Initialize having stored one. Without an
// income handler or a player country nothing is set.
void CheatSystem::UpdateIncomeMultiplier(SystemHandler& handler) {
    auto* income = Services::FindNeighbour<Controllers::IncomeHandler>(&handler);
    auto player = PlayerCountry(&handler);
    if (income && player) income->SetIncomeMultiplier(_incomeMultiplier, player);
}

void CheatSystemConfig::Reflect(Engine::TypeBuilder<CheatSystemConfig>& t) {
    t.Field("CheatsEnabled", &CheatSystemConfig::CheatsEnabled).Field("CodeFormat", &CheatSystemConfig::CodeFormat);
}

void CheatSystem::Reflect(Engine::TypeBuilder<CheatSystem>& t) {
    t.Field("_mainArea", &CheatSystem::_mainArea)
        .Field("_incomeMultiplier", &CheatSystem::_incomeMultiplier)
        .Custom([](CheatSystem& s, const Engine::Json& fields) {
            // The field holds an asset path rather than a value, so the configuration is loaded by
            // hand. A missing or non-text field leaves _config as it was; a failed load leaves it
            // null, and Initialize then stops before it looks for a name.
            auto it = fields.find("_config");
            if (it == fields.end() || !it->is_string()) return;
            s._config = Engine::Assets::Load<CheatSystemConfig>(it->get<std::string>());
            if (!s._config) Engine::Log::Error("CheatSystem: no configuration at {}", it->get<std::string>());
        });
}

}  // namespace TQ::Cheats

ENGINE_TYPE(TQ::Cheats::CheatSystemConfig, "TQ.Cheats.CheatSystemConfig");
ENGINE_TYPE(TQ::Cheats::CheatSystem, "TQ.Cheats.CheatSystem", Engine::Component, ISystem);
