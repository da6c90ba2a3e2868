#pragma once
// The start-up scene's loader: keeps the screen from sleeping, waits, testing every frame,
// until the ad orchestrator exists and the ads manager is ready (consent and terms settled),
// then reports the day events and loads the next scene once. No time limit: only the player's answer holds it.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace TQ::SDK {

class DayEventHelper;

class InitializationSceneLoader : public Engine::Component {
public:
    InitializationSceneLoader() = default;

    void LoadNextScene();
    bool Loaded() const { return _initialized; }

    void Start() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder<InitializationSceneLoader>& t);

private:
    Engine::Ref<DayEventHelper> _dayEventHelper;
    std::string _nextScene = "Scenes/Game";
    bool _waiting = false;
    bool _initialized = false;
};

}  // namespace TQ::SDK
