#include "framework/SaveSystem/SaveLoad/SaveLoad.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "framework/Gameplay/Currency/Wallet.h"
#include "framework/SaveSystem/SaveManager.h"

namespace TQ::Gameplay::SaveLoad {
namespace {
SaveLoad* g_instance = nullptr;
}  // namespace

long SaveLoad::saveTimeStamp = 0;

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
