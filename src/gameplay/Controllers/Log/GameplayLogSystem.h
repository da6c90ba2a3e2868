#pragma once
// Turns bus events into lines of the on-screen log. The code's template is looked up in
// "Text Localization" first; then each country argument, localized, fills the first of
// "$c", "$a", "$d" still present, in its colour, and each region argument fills "$r".
// Look-ups take a frame each, so a line reaches the panel some frames after its event.
#include <glm/vec4.hpp>

#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "engine/sequences/Sequence.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Base/IEventCreator.h"

class ObjectCoroutine;

namespace TQ::Gameplay::Services {
class IGameplayLogPanel;
}

namespace TQ::Gameplay::Controllers {

class LogData;

class GameplayLogSystem : public Engine::Object, public IEntityComponentInit {
public:
    float ShowTime() const { return _showTime; }

    void Initialize(EntitySystem& system) override;
    void SetLogData(std::shared_ptr<LogData> data) { _logData = std::move(data); }
    void SetShowTime(float seconds) { _showTime = seconds; }
    void EventTriggered(const std::string& code, const Base::EventArgs& args);

    // "<color=#RRGGBB>name</color>".
    static std::string Colored(const std::string& name, const glm::vec4& color);

    static void Reflect(Engine::TypeBuilder<GameplayLogSystem>& t);

private:
    Engine::Sequence LogTranslation(std::string message, Base::EventArgs args);

    float _showTime = 3.0f;
    Services::IGameplayLogPanel* _logPanel = nullptr;
    std::shared_ptr<LogData> _logData;
    Engine::WeakRef<ObjectCoroutine> _sequences;
};

}  // namespace TQ::Gameplay::Controllers
