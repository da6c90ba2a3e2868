#include "framework/SaveSystem/SaveLoad/SaveLoad.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/io/StorageHealth.h"
#include "engine/l10n/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Sprite.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "framework/Gameplay/Currency/Wallet.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/UI/Base/LocalizationTables.h"
#include "framework/UI/ConfirmationPanel/InformationPanel.h"

namespace TQ::Gameplay::SaveLoad {
namespace {
SaveLoad* g_instance = nullptr;
// The runtime whose end of frame will flush; null when none is pending.
const Engine::Runtime* g_flushPendingOn = nullptr;
constexpr const char* FailurePicture = "UI/SpriteAtlas:info";
// Failures already told on screen (one message per run).
bool g_failureTold = false;
}  // namespace

long SaveLoad::saveTimeStamp = 0;

void SaveLoad::ResetTimeStamp() {
    saveTimeStamp = 0;
    g_flushPendingOn = nullptr;
    g_failureTold = false;
}

void SaveLoad::FlushAtEndOfFrame() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime || runtime->HasQuit()) {
        Flush();
        return;
    }
    if (g_flushPendingOn == runtime) return;
    g_flushPendingOn = runtime;
    runtime->AtEndOfFrame([] {
        g_flushPendingOn = nullptr;
        Flush();
    });
}

void SaveLoad::Reflect(Engine::TypeBuilder<SaveLoad>& t) {
    t.Field("defaultSlot", &SaveLoad::defaultSlot).Custom([](SaveLoad& s, const Engine::Json&) {
        if (s.defaultSlot < 0) s.defaultSlot = 0;
    });
}

SaveLoad* SaveLoad::Existing() { return g_instance; }

SaveLoad* SaveLoad::Instance() {
    if (g_instance) return g_instance;
    auto* runtime = Engine::Runtime::Current();
    if (!runtime || runtime->HasQuit()) return nullptr;
    if (auto* found = runtime->FindObjectOfType<SaveLoad>(true)) return g_instance = found;
    auto* object = runtime->CreateObject("SaveLoad");
    auto* created = object->AddComponent<SaveLoad>();
    g_instance = created;
    runtime->DontDestroyOnLoad(object);
    return created;
}

void SaveLoad::Awake() {
    if (!g_instance) g_instance = this;
    if (g_instance != this) {
        // A scene loaded again brings its own copy; the kept one goes on alone.
        if (gameObject()) runtime().Destroy(gameObject());
        return;
    }
    if (auto* runtime = Engine::Runtime::Current(); runtime && gameObject() && !gameObject()->Parent())
        runtime->DontDestroyOnLoad(gameObject());
}

void SaveLoad::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
}

void SaveLoad::Flush() {
    Game::SaveSystem::Core::SaveManager::SaveCacheToDisk(nullptr);
    Engine::Prefs::Save();
}

void SaveLoad::Update() {
    if (g_instance != this) return;
    const long frame = Engine::Time::FrameCount();
    if (frame > saveTimeStamp) {
        saveTimeStamp = frame + SaveDelay;
        Flush();
    }
    if (!g_failureTold && Engine::StorageHealth::Failures() > 0) TellFailure();
}

void SaveLoad::TellFailure() {
    g_failureTold = true;
    const std::string reason = Engine::StorageHealth::LastFailure();
    auto* panel = TQ::UI::InformationPanel::Instance();
    if (!panel) {
        Engine::Log::Warning("No information dialog to tell that saving failed ({})", reason);
        return;
    }
    Engine::WeakRef<TQ::UI::InformationPanel> target(panel);
    auto op = Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, SaveFailedKey);
    _failureLookUp = StartSequence(Engine::Localization::WhenDone(op, [target, reason](const std::string& text) {
        if (auto* p = target.Get()) p->Show(std::nullopt, text + "\n\n" + reason, Engine::Sprite::Find(FailurePicture), nullptr);
    }));
}

void SaveLoad::OnApplicationQuit() {
    _quitting = true;
    if (g_instance != this) return;
    Flush();
}

void SaveLoad::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && g_instance == this) Flush();
}

void SaveLoad::OnApplicationPause(bool paused) {
    if (paused && g_instance == this) Flush();
}

void SaveLoad::ClearSaves() {
    // Through the manager, so that writes queued before the clear are dropped too.
    Game::SaveSystem::Core::SaveManager::DeleteAll(nullptr);
    if (auto* wallet = Currency::Wallet::Instance()) wallet->Clear();
    _loadingSettings.reset();
}

}  // namespace TQ::Gameplay::SaveLoad

ENGINE_TYPE(TQ::Gameplay::SaveLoad::SaveLoad, "TQ.Gameplay.SaveLoad.SaveLoad", Engine::Component);
