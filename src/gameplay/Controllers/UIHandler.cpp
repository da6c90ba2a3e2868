/*
 * Finds the HUD panels and controllers once in Initialize, then lets their events and the
 * one-second tick push values into the panels. Panels and controllers may be absent, and code that
 * uses one checks its pointer first, so a scene without a nuke controller still gets its top bar.
 * WriteStats is the single writer of the statistics and reads the current state afresh instead of
 * trusting the event that led to it.
 */
#include "gameplay/Controllers/UIHandler.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/NukeServices.h"
#include "gameplay/Services/ScreensServices.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

using TQ::Gameplay::Currency::Wallet;

void UIHandler::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    if (systems) {
        if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) {
            topPanel = ui->GetElementByType<Services::ITopPanel>();
            mainPanel = ui->GetElementByType<Services::IMainPanel>();
            nukePanel = ui->GetElementByType<Services::INukePanel>();
        }
    }
    playerCountryHandler = system.GetEntityComponent<PlayerCountryHandler>(true);
    system.TryGetEntityComponent(incomeHandler, true);
    nukeController = Services::FindNeighbour<Services::INukeController>(systems);

    // Without authored keys, a list given through SetArmiesData is kept. With keys the list is
    // rebuilt from empty, so running this again does not duplicate entries.
    if (!_armyKeys.empty()) {
        const UnitLoader* units = TQ::Gameplay::Planet::PlanetSystem::UnitsIn(systems);
        // Local to this block. The list shares ownership of the army types it picks, so they
        // outlive this loader.
        const UnitLoader shipped;  // read only without a planet
        const auto& table = (units ? *units : shipped).ArmiesDictionary();
        armiesData.clear();
        for (const auto& key : _armyKeys) {
            auto it = table.find(key);
            if (it != table.end()) armiesData.push_back(it->second);
            else Engine::Log::Error("UIHandler: no army type {}", key);
        }
    }

    // The button handlers use nukeController without a check, which holds because they are
    // attached only when it was found.
    if (nukeController) {
        nukeController->OnNukeSelectionChanged() += [this](bool selection) { OnNukeSelectionChanged(selection); };
        if (mainPanel)
            if (auto* button = mainPanel->NukeButton()) button->onClick += [this] { nukeController->SelectButton(); };
        if (nukePanel)
            if (auto* button = nukePanel->CancelButton()) button->onClick += [this] { nukeController->CancelButton(); };
    }
    // The wallet itself is remembered along with the listener id, so Disable removes the listener
    // from the wallet it was added to, without asking Instance again.
    if (auto* wallet = Wallet::Instance()) {
        _wallet = wallet;
        _walletListener = wallet->OnDataChanged.Add([this](Wallet& w) { OnWalletChanged(w); });
    }
    if (incomeHandler) incomeHandler->OnIncomeChanged += [this](const BigNumber& income) { UpdateIncome(income); };
    // Nothing else shows the top bar.
    if (playerCountryHandler)
        playerCountryHandler->OnPlayerCountrySelected() += [this](const CountryPtr& country) { OnPlayerCountrySelected(country); };
}

void UIHandler::Disable() {
    if (auto* wallet = _wallet.Get()) wallet->OnDataChanged.Remove(_walletListener);
    // Makes a second Disable do nothing.
    _wallet = nullptr;
}

void UIHandler::Tick() {
    if (!playerCountryHandler || !playerCountryHandler->PlayerCountry()) return;
    if (topPanel) {
        topPanel->UpdateIncome(IncomeText());
        // Must come before the date is read, so that OnDateChanged carries the new day. Without a
        // top bar the event still fires on each tick, with 0, 0, 0.
        topPanel->NextDay();
    }
    int day = 0, month = 0, year = 0;
    GetCurrentDate(day, month, year);
    OnDateChanged.Invoke(day, month, year);
    if (mainPanel && nukeController)
        mainPanel->SetNukeTimer(nukeController->NukeETA(), nukeController->CanNuke(), nukeController->NukeTimerNormalized());
}

void UIHandler::GetCurrentDate(int& day, int& month, int& year) const {
    day = topPanel ? topPanel->Day() : 0;
    month = topPanel ? topPanel->Month() : 0;
    year = topPanel ? topPanel->Year() : 0;
}

std::string UIHandler::IncomeText() const {
    const BigNumber income = incomeHandler ? incomeHandler->Income() : BigNumber();
    return "+" + income.ToString() + "/s";
}

std::string UIHandler::ForcesText(const ICountry& country) const {
    std::string out;
    auto capital = country.Capital();
    if (!capital) return out;
    for (const auto& type : armiesData) {
        if (!type) continue;
        for (const auto& army : capital->Armies()) {
            if (!army || army->Key() != type->Key()) continue;
            out += Engine::Format::Apply("{0}{1}", type->GlyphSprite(), army->Level());
            // Only the first army of a type counts, so a type appears at most once even if the
            // capital holds several armies with that key.
            break;
        }
    }
    return out;
}

// The argument is not read: the income is the income handler's.
void UIHandler::UpdateIncome(const BigNumber&) { WriteStats(); }

// The sender is ignored, because WriteStats asks the player country handler for the country.
void UIHandler::OnCountryChanged(TQ::Gameplay::Base::IChangeNotifier&) { WriteStats(); }

void UIHandler::WriteStats() {
    if (!topPanel || !playerCountryHandler) return;
    auto country = playerCountryHandler->PlayerCountry();
    if (!country) return;
    topPanel->StatsUpdate(ForcesText(*country), int(country->Regions().size()), IncomeText());
}

void UIHandler::OnPlayerCountrySelected(const CountryPtr& country) {
    // The old listener goes first, otherwise selecting the same country twice would rewrite the
    // statistics twice per change. The weak pointer keeps the HUD from holding a country alive; if
    // the lock fails, the country is gone and there is nothing to remove.
    if (auto old = _chainedCountry.lock()) old->OnChanged().Remove(_countryListener);
    _chainedCountry.reset();
    if (!country) return;
    _chainedCountry = country;
    _countryListener = country->OnChanged().Add([this](TQ::Gameplay::Base::IChangeNotifier& sender) { OnCountryChanged(sender); });
    if (topPanel) topPanel->SetShown(true);
    // Reads the country from the player country handler, not from the argument, so the handler
    // must already hold the new country when it raises this event.
    WriteStats();
}

void UIHandler::OnNukeSelectionChanged(bool selection) {
    if (nukePanel) nukePanel->SetShown(selection);
    if (mainPanel)
        if (auto* button = mainPanel->NukeButton()) button->gameObject()->SetActive(!selection);
}

// The authored field "armiesData" holds keys and fills _armyKeys; the member armiesData receives
// the resolved types in Initialize.
void UIHandler::Reflect(Engine::TypeBuilder<UIHandler>& t) { t.Field("armiesData", &UIHandler::_armyKeys); }

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::UIHandler, "TQ.Gameplay.Controllers.UIHandler", TickableEntity, IEntityComponentInit,
            IEntityComponentDisable);
