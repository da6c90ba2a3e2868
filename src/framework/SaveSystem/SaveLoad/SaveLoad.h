#pragma once
// Writes the deferred saves to disk: on the first frame it runs, then every 301
// frames, when the application goes to the background or loses focus (phones end
// background apps without a quit), at quit, and at the end of a frame in which a
// change that must not be lost happened (FlushAtEndOfFrame: the approval of the player's
// country, a conquest). Unchanged values are not written again. The first save that does
// not reach the disk is told to the player once, in the information dialog. Lives across
// scene loads; one per process, created on demand.
#include <optional>

#include "engine/core/Event.h"
#include "engine/savefile/SaveFile.h"
#include "engine/scene/Component.h"

namespace TQ::Gameplay::SaveLoad {

class SaveLoad : public Engine::Component {
public:
    static constexpr int SaveDelay = 300;

    // The live instance; made on an object of its own when there is none and a
    // runtime is running. Null without a runtime or while quitting.
    static SaveLoad* Instance();
    // The live instance or null; never creates one.
    static SaveLoad* Existing();

    int DefaultSlot() const { return defaultSlot; }
    bool IsQuitting() const { return _quitting; }
    // The frame after which the next flush runs.
    static long SaveTimeStamp() { return saveTimeStamp; }

    void SetDefaultSlot(int slot) { defaultSlot = slot < 0 ? 0 : slot; }
    // Deletes the save file, its cached copy and every preference, then raises
    // OnSavesCleared (the wallet zeroes its balances, and its change event queues them).
    void ClearSaves();
    // Back to a fresh process: the next frame flushes, no flush is pending and no failure
    // was told yet (tests, new runtime).
    static void ResetTimeStamp();
    // Flushes at the end of the running frame (at once without a running runtime); several
    // requests in one frame flush once.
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
    static void Flush();
    void TellFailure();

    int defaultSlot = 0;
    std::optional<Engine::SaveFileSettings> _loadingSettings;
    static long saveTimeStamp;
    bool _quitting = false;
    Engine::SequenceId _failureLookUp = 0;
};

}  // namespace TQ::Gameplay::SaveLoad
