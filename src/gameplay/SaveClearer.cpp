/*
 * Connects the settings panel's clear-saves button to a confirmation dialog and carries out the
 * reset that a yes, or an accepted offer, leads to. Initialize prepares this by starting the text
 * look-ups, finding the statistics and subscribing to the button. Both reset paths meet in Reset,
 * where the order of event, deletion, wallet and scene load matters. Work that can finish after
 * this object is gone holds a shared flag and tests it before touching a member.
 */
#include "gameplay/SaveClearer.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/LocalizationTables.h"
#include "framework/UI/Base/UIService.h"
#include "framework/UI/ConfirmationPanel/ConfirmationPanel.h"
#include "framework/UI/Settings/SettingsPanel.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"

namespace TQ::Gameplay {
namespace {

// Keep these equal to the names passed to Raise and Reset below; nothing here checks a raised name
// against the list.
const std::vector<std::string> kEventNames{"reset_save", "reset_save_from_offer", "reject_save_reset"};

// Waits for each look-up; a missing entry leaves the key itself as the text.
Engine::Sequence Localize(std::shared_ptr<bool> alive, std::string* message, std::string messageKey, std::string* confirm,
                          std::string confirmKey) {
    auto table = LocalizationTables::TextLocalization;
    auto first = Engine::Localization::GetLocalizedStringAsync(table, messageKey);
    while (!first->IsDone()) co_await Engine::NextFrame();
    // The owner may have been destroyed during the wait, and message points into it, so the flag
    // is tested before the write.
    if (!*alive) co_return;
    *message = first->Succeeded() ? first->Result() : messageKey;
    // The second look-up starts after the first has ended, so for some frames the message can be
    // localized while the confirm text is still the default.
    auto second = Engine::Localization::GetLocalizedStringAsync(table, confirmKey);
    while (!second->IsDone()) co_await Engine::NextFrame();
    if (!*alive) co_return;
    *confirm = second->Succeeded() ? second->Result() : confirmKey;
}
}  // namespace

SaveClearer::~SaveClearer() { *_alive = false; }

const std::vector<std::string>& SaveClearer::EventNames() const { return kEventNames; }

void SaveClearer::Initialize(EntitySystem& system) {
    if (auto* runtime = Engine::Runtime::Current())
        runtime->StartSequence(Localize(_alive, &_message, _messageLocalizationkey, &_confirm, _confirmLocalizationKey));
    SystemHandler* systems = system.Systems();
    if (systems) SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _statistics);
    // Each step passes a null on, so the one button check below covers a missing system handler,
    // service, panel or button.
    auto* service = systems ? systems->GetSystemOfType<TQ::UI::UIService>() : nullptr;
    auto* panel = service ? service->GetElementByType<TQ::UI::SettingsPanel>() : nullptr;
    Engine::Button* button = panel ? panel->ClearSavesButton() : nullptr;
    if (!button) {
        Engine::Log::Error("SaveClearer found no clear-saves button in the settings panel");
        return;
    }
    // The listener owns a share of the flag, which stays readable after this object, captured as a
    // bare pointer, is gone.
    button->onClick += [alive = _alive, this] {
        if (*alive) TryClearSaves();
    };
}

void SaveClearer::TryClearSaves() {
    auto* panel = _confirmationPanel.Get();
    if (!panel) {
        Engine::Log::Error("SaveClearer has no confirmation panel");
        return;
    }
    // A "no" does nothing here, not even an event; "reject_save_reset" comes from RejectSaveClear
    // alone.
    panel->Show(_message, _confirm, [alive = _alive, this](bool confirmed) {
        if (confirmed && *alive) Reset("reset_save");
    }, nullptr);
}

void SaveClearer::ClearSaveFromOffer() { Reset("reset_save_from_offer"); }

void SaveClearer::RejectSaveClear() { Raise("reject_save_reset"); }

void SaveClearer::Raise(const std::string& name) {
    if (_onEvent.Empty()) return;
    // The count is class-wide; the pointer only decides between that count and 0.
    _onEvent.Invoke(name, Base::MakeEventArgs(_statistics ? _statistics->PlayerFightsCount() : 0));
}

void SaveClearer::Reset(const std::string& eventName) {
    Raise(eventName);
    if (auto* saves = SaveLoad::SaveLoad::Saves()) {
        // Purchases made and granted are no game progress: their records stay.
        saves->DeleteAllButKept(nullptr);
        // The wallet keeps its balances; without a record of them a quit now would lose them.
        if (auto* wallet = Currency::Wallet::Instance(); wallet && wallet->Active()) {
            // The data comes from the live wallet, which the deletion above did not touch, and
            // must be saved before the cache is written out.
            SaveLoad::SaveData data = wallet->GetData();
            saves->Save(data.Key, data.Data, nullptr);
            saves->SaveCacheToDisk(nullptr);
        }
    }
    if (auto* runtime = Engine::Runtime::Current()) runtime->LoadScene(runtime->ActiveScene().BuildIndex());
}

void SaveClearer::Reflect(Engine::TypeBuilder<SaveClearer>& t) {
    t.Field("_messageLocalizationkey", &SaveClearer::_messageLocalizationkey)
        .Field("_confirmLocalizationKey", &SaveClearer::_confirmLocalizationKey)
        .Field("_confirmationPanel", &SaveClearer::_confirmationPanel);
}

}  // namespace TQ::Gameplay

ENGINE_TYPE(TQ::Gameplay::SaveClearer, "TQ.Gameplay.SaveClearer", IEntityComponentInit, TQ::Gameplay::Base::IEventCreator);
