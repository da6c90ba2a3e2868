#pragma once
// The pieces a tutorial host is made of: one trigger that says when it starts, steps that
// say when they are done, and the message data a step shows.
#include <glm/vec3.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/EntitySystem/IEntityComponent.h"

class SystemHandler;

namespace Engine {
class Transform;
}

namespace TQ::Gameplay::Tutorial {

// Which message panel shows a message.
enum class TextPositionOption : int { UPPER = 0, MIDDLE = 1, DOWN = 2, HIDE = 3 };

class TutorialData {
public:
    struct TutorialMessageData {
        TextPositionOption PositionOption = TextPositionOption::UPPER;
        std::string LocalizationKey;
        // Shown at once, replaced by the localized text when the look-up ends.
        std::string Text;
    };

    std::vector<TutorialMessageData> Messages;
    // Soft currency paid when a step with this data starts.
    float TutorialCoins = 0.0f;
};

// {hand, circle}; either may be null.
using TutorialTransforms = std::array<Engine::Transform*, 2>;

class ITutorialTrigger : public virtual IEntityComponent {
public:
    virtual Engine::Event<>& OnTriggered() = 0;
};

class ITutorialComponent : public virtual IEntityComponent {
public:
    // Starts the step; the step calls finish once when it is done.
    virtual void Initialize(SystemHandler& systems, std::function<void()> finish) = 0;
    // Every frame while the step runs.
    virtual void Update(const TutorialTransforms& transforms) = 0;
    virtual glm::vec3 CirclePosition() const = 0;
    virtual glm::vec3 CircleScale() const { return glm::vec3(1.0f); }
    virtual glm::vec3 HandPosition() const = 0;
    // (0, 0, 0) hides the hand.
    virtual glm::vec3 HandScale() const = 0;
    // Null for a step without messages and coins.
    virtual const TutorialData* Data() const = 0;
    virtual bool NextButtonActive() const = 0;
};

class ITutorialComponentStoppable : public virtual ITutorialComponent {
public:
    // Called when the step is left, before the next one starts.
    virtual void Stop() = 0;
};

}  // namespace TQ::Gameplay::Tutorial
