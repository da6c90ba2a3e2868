/*
 * Decides when queued saves and preferences reach the disk. Update, the application events and
 * end-of-frame requests all end in Flush, which hands the queue to the save manager and then saves
 * the preferences. One instance is kept in _instance, and copies that are not it neither flush nor
 * report failures.
 */
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/io/StorageHealth.h"
#include "engine/l10n/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/WeakRef.h"
#include "engine/time/Time.h"
#include "engine/ui/Sprite.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/UI/Base/LocalizationTables.h"
#include "framework/UI/ConfirmationPanel/InformationPanel.h"

namespace TQ::Gameplay::SaveLoad {
namespace {
constexpr const char* FailurePicture = "UI/SpriteAtlas:info";
}  // namespace

void SaveLoad::FlushAtEndOfFrame() {
    if (auto* saveLoad = Instance()) saveLoad->RequestFlush();
}

void SaveLoad::RequestFlush() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    // With no runtime, or one that has quit, no end of frame can be relied on, so the flush runs
    // now.
    if (!runtime || runtime->HasQuit()) {
        Flush();
        return;
    }
    if (_flushPending) return;
    _flushPending = true;
    // The component may be destroyed before the frame ends, so the callback holds a weak
    // reference.
    Engine::WeakRef<SaveLoad> self(this);
    runtime->AtEndOfFrame([self] {
        if (auto* saveLoad = self.Get()) {
            // Cleared before the flush, so a request made during it, or an exception out of it,
            // does not block later requests.
            saveLoad->_flushPending = false;
            saveLoad->Flush();
        }
    });
}

void SaveLoad::Reflect(Engine::TypeBuilder<SaveLoad>& t) {
    t.Field("defaultSlot", &SaveLoad::defaultSlot).Custom([](SaveLoad& s, const Engine::Json&) {
        // Loaded data follows the same rule as SetDefaultSlot: -3 becomes 0.
        if (s.defaultSlot < 0) s.defaultSlot = 0;
    });
}

SaveLoad* SaveLoad::Existing() { return _instance.Get(); }

// Tries the known instance, then one already in the scene, and creates one last, so a placed
// component and its settings win over a new one.
SaveLoad* SaveLoad::Instance() {
    if (auto* known = _instance.Get()) return known;
    auto* runtime = Engine::Runtime::Current();
    if (!runtime || runtime->HasQuit()) return nullptr;
    if (auto* found = runtime->FindObjectOfType<SaveLoad>(true)) {
        _instance = found;
        return found;
    }
    auto* object = runtime->CreateObject("SaveLoad");
    auto* created = object->AddComponent<SaveLoad>();
    _instance = created;
    runtime->DontDestroyOnLoad(object);
    return created;
}

Game::SaveSystem::Core::SaveManager* SaveLoad::Saves() {
    auto* saveLoad = Instance();
    return saveLoad ? &saveLoad->Manager() : nullptr;
}

void SaveLoad::Awake() {
    if (!_instance) _instance = this;
    if (_instance.Get() != this) {
        // A scene loaded again brings its own copy; the kept one goes on alone.
        if (gameObject()) runtime().Destroy(gameObject());
        return;
    }
    // Only an object without a parent is marked to outlive scene loads.
    if (auto* runtime = Engine::Runtime::Current(); runtime && gameObject() && !gameObject()->Parent())
        runtime->DontDestroyOnLoad(gameObject());
}

void SaveLoad::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the kept instance.
    if (_instance.Get() == this) _instance.Reset();
}

void SaveLoad::Flush() {
    _manager.SaveCacheToDisk(nullptr);
    Engine::Prefs::Save();
}

void SaveLoad::Update() {
    if (_instance.Get() != this) return;
    const long frame = Engine::Time::FrameCount();
    // The comparison is strict: a flush at frame 1 sets the stamp to 301, so the next runs at
    // frame 302.
    if (frame > saveTimeStamp) {
        saveTimeStamp = frame + SaveDelay;
        Flush();
    }
    if (!_failureTold && Engine::StorageHealth::Failures() > 0) TellFailure();
}

void SaveLoad::TellFailure() {
    // Set before the panel is looked up, so without a panel the failure is only logged and not
    // tried again.
    _failureTold = true;
    const std::string reason = Engine::StorageHealth::LastFailure();
    auto* panel = TQ::UI::InformationPanel::Instance();
    if (!panel) {
        Engine::Log::Warning("No information dialog to tell that saving failed ({})", reason);
        return;
    }
    // The text arrives later, when the panel may be gone; the reason is copied now, so a later
    // failure cannot change it.
    Engine::WeakRef<TQ::UI::InformationPanel> target(panel);
    auto op = Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, SaveFailedKey);
    _failureLookUp = StartSequence(Engine::Localization::WhenDone(op, [target, reason](const std::string& text) {
        if (auto* p = target.Get()) p->Show(std::nullopt, text + "\n\n" + reason, Engine::Sprite::Find(FailurePicture), nullptr);
    }));
}

void SaveLoad::OnApplicationQuit() {
    _quitting = true;
    if (_instance.Get() != this) return;
    Flush();
}

void SaveLoad::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && _instance.Get() == this) Flush();
}

void SaveLoad::OnApplicationPause(bool paused) {
    if (paused && _instance.Get() == this) Flush();
}

// The event comes after the deletion, so values that listeners save in response are not wiped with
// the old ones.
void SaveLoad::ClearSaves() {
    // Through the manager, so that writes queued before the clear are dropped too.
    _manager.DeleteAll(nullptr);
    OnSavesCleared.Invoke();
    _loadingSettings.reset();
}

}  // namespace TQ::Gameplay::SaveLoad

ENGINE_TYPE(TQ::Gameplay::SaveLoad::SaveLoad, "TQ.Gameplay.SaveLoad.SaveLoad", Engine::Component);
