#pragma once
// Writes the deferred saves to disk: on the first frame it runs, then every 301
// frames, when the application goes to the background or loses focus (phones end
// background apps without a quit), at quit, and at the end of a frame in which a
// change that must not be lost happened (FlushAtEndOfFrame: the approval of the player's
// country, a conquest). Unchanged values are not written again. The first save that does
// not reach the disk is told to the player once, in the information dialog. Lives across
// scene loads; one per runtime, created on demand. It holds the game's save manager, so
// the save queue lives exactly as long as it does.
#include <optional>

#include "engine/core/Event.h"
#include "engine/savefile/SaveFile.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "framework/SaveSystem/SaveManager.h"

namespace TQ::Gameplay::SaveLoad {

class SaveLoad : public Engine::Component {
public:
    static constexpr int SaveDelay = 300;

    // The live instance; made on an object of its own when there is none and a
    // runtime is running. Null without a runtime, or once it has quit and the instance is gone.
    static SaveLoad* Instance();
    // The live instance or null; never creates one.
    static SaveLoad* Existing();
    // The running game's save manager (Instance's); null without a runtime.
    static Game::SaveSystem::Core::SaveManager* Saves();

    Game::SaveSystem::Core::SaveManager& Manager() { return _manager; }
    int DefaultSlot() const { return defaultSlot; }
    bool IsQuitting() const { return _quitting; }
    // The frame after which the next flush runs.
    long SaveTimeStamp() const { return saveTimeStamp; }

    void SetDefaultSlot(int slot) { defaultSlot = slot < 0 ? 0 : slot; }
    // Deletes the save file, its cached copy and every preference, then raises
    // OnSavesCleared (the wallet zeroes its balances, and its change event queues them).
    void ClearSaves();
    // The running game's flush at the end of the running frame (at once once its runtime
    // has quit); several requests in one frame flush once. Nothing without a game.
    static void FlushAtEndOfFrame();
    // The text key of the message about a failed save.
    static constexpr const char* SaveFailedKey = "[SaveFailed]";

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder<SaveLoad>& t);

    Engine::Event<> OnSavesCleared;

private:
    void Flush();
    void RequestFlush();
    void TellFailure();

    static inline Engine::WeakRef<SaveLoad> _instance;
    Game::SaveSystem::Core::SaveManager _manager;
    int defaultSlot = 0;
    std::optional<Engine::SaveFileSettings> _loadingSettings;
    long saveTimeStamp = 0;
    bool _flushPending = false;
    // The first failed save is told once per run.
    bool _failureTold = false;
    bool _quitting = false;
    Engine::SequenceId _failureLookUp = 0;
};

}  // namespace TQ::Gameplay::SaveLoad
