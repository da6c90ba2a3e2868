/*
 * Start arms a wait, Update polls the ad services each frame, and once they are ready
 * LoadNextScene finds the configured scene in the build list and loads it.
 */
#include "services/Startup/InitializationSceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "engine/services/ScreenSleep.h"
#include "services/Ads/AdsWork.h"
#include "services/Analytics/Events/DayEventHelper.h"
#include "services/Publisher/AdsManager.h"

namespace TQ::SDK {

void InitializationSceneLoader::Start() {
    Engine::ScreenSleep::SetNeverSleep(true);
    _waiting = true;
}

void InitializationSceneLoader::Update() {
    if (!_waiting) return;
    if (!LumeGames::LumeAds::AdsWork::Manager() || !AdsManager::Ready()) return;
    // Cleared before loading, so Update makes a single attempt.
    _waiting = false;
    LoadNextScene();
}

void InitializationSceneLoader::LoadNextScene() {
    if (_initialized) return;
    if (auto* days = _dayEventHelper.Get(); days && !days->DayReportDone) days->LogTime();
    const auto& scenes = runtime().BuildScenes();
    for (size_t i = 0; i < scenes.size(); ++i) {
        // LoadScene takes a build index, so the name must match an entry exactly. Without a match
        // _initialized stays false and the error is logged; Update does not retry, but a direct
        // call to LoadNextScene can.
        if (scenes[i] != _nextScene) continue;
        _initialized = true;
        runtime().LoadScene(static_cast<int>(i));
        return;
    }
    Engine::Log::Error("No build scene {} to load after start-up", _nextScene);
}

void InitializationSceneLoader::Reflect(Engine::TypeBuilder<InitializationSceneLoader>& t) {
    t.Field("_dayEventHelper", &InitializationSceneLoader::_dayEventHelper);
    t.Field("_nextScene", &InitializationSceneLoader::_nextScene);
}

}  // namespace TQ::SDK

ENGINE_TYPE(TQ::SDK::InitializationSceneLoader, "TQ.SDK.InitializationSceneLoader", Engine::Component);
