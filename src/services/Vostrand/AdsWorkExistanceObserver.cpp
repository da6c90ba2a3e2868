/*
 * Checks once, on waking, whether the ads manager exists; if so nothing happens, otherwise a
 * warning is logged and the scene at StartupSceneIndex, 0, is loaded.
 */
#include "services/Vostrand/AdsWorkExistanceObserver.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "services/Ads/AdsWork.h"

namespace Vostrand {

void AdsWorkExistanceObserver::Awake() {
    if (LumeGames::LumeAds::AdsWork::Manager()) return;
    Engine::Log::Warning("[Vostrand] No ad orchestrator: loading the start-up scene");
    runtime().LoadScene(StartupSceneIndex);
}

}  // namespace Vostrand

ENGINE_TYPE(Vostrand::AdsWorkExistanceObserver, "Vostrand.AdsWorkExistanceObserver", Engine::Component);
