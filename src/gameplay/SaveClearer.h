#pragma once
// Wipes the saved game: from the settings panel's clear-saves button after a confirmation,
// or at once from the save-reset offer. It raises its event first (with the player's fight
// count), deletes the save file, its cached copy and every preference but the records kept
// across a reset (purchases made and granted: SaveManager::KeepOnReset), stores the wallet
// again (its balances live on across the reset, and the disk must agree with memory), and
// loads the active scene again, which then starts as on a first start.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Base/IEventCreator.h"

namespace TQ::UI {
class ConfirmationPanel;
}

namespace TQ::Gameplay {

class GlobalEventStatistics;

class SaveClearer : public Engine::Object, public IEntityComponentInit, public Base::IEventCreator {
public:
    SaveClearer() = default;
    ~SaveClearer() override;

    // The dialog's texts: the defaults until their look-ups finish, then the localized ones.
    const std::string& Message() const { return _message; }
    const std::string& Confirm() const { return _confirm; }

    void Initialize(EntitySystem& system) override;
    // Asks for confirmation, then resets ("reset_save").
    void TryClearSaves();
    // Resets at once ("reset_save_from_offer").
    void ClearSaveFromOffer();
    // Only raises "reject_save_reset".
    void RejectSaveClear();

    const std::vector<std::string>& EventNames() const override;
    Base::NamedEvent& OnEvent() override { return _onEvent; }

    static void Reflect(Engine::TypeBuilder<SaveClearer>& t);

private:
    void Raise(const std::string& name);
    void Reset(const std::string& eventName);

    GlobalEventStatistics* _statistics = nullptr;
    std::string _message = "Are you sure?";
    std::string _messageLocalizationkey = "[AreYouSure]";
    std::string _confirm = "Yes";
    std::string _confirmLocalizationKey = "[Yes]";
    Engine::Ref<TQ::UI::ConfirmationPanel> _confirmationPanel;
    Base::NamedEvent _onEvent;
    // Read by the look-up sequence, which may outlive the host.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace TQ::Gameplay
