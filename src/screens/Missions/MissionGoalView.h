#pragma once
// One goal of the active mission group: its title, the group's points against the goal's,
// the claim button (while reached and not claimed) and the claimed mark.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Engine {
class GameObject;
}  // namespace Engine

class MissionGoalView : public Engine::Component {
public:
    using ClaimAction = std::function<void(int)>;
    enum class Status { NotAchived = 0, Achived = 1, Taken = 2 };

    void Init(ClaimAction claim, int goalNumber);
    // `title` is the localized frame with the goal's number in its "{0}".
    void Show(const std::string& title, Status status, int progress, int threshold);

    Engine::Label* Title() const { return _goalTitleText.Get(); }
    Engine::Label* ProgressText() const { return _goalProgressText.Get(); }
    Engine::Image* ProgressFill() const { return _goalProgressBarFill.Get(); }
    Engine::Button* ClaimButton() const { return _claimGoalButton.Get(); }
    Engine::GameObject* TakenMark() const { return _goalTaken.Get(); }

    void Awake() override;
    static void Reflect(Engine::TypeBuilder<MissionGoalView>& t);

private:
    Engine::Ref<Engine::Label> _goalTitleText;
    Engine::Ref<Engine::Label> _goalProgressText;
    Engine::Ref<Engine::Image> _goalProgressBarFill;
    Engine::Ref<Engine::Button> _claimGoalButton;
    Engine::Ref<Engine::GameObject> _goalTaken;
    ClaimAction _claim;
    int _goalNumber = 0;
    bool _wired = false;
};
