#pragma once
// One day of the daily rewards calendar: the reward's icon and text, the day label
// ("[Day]" of "Text Localization" with the day number as {0}) and the collected and lock marks.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace TQ::UI {

enum class RewardElementState : int { COLLECTED = 0, LOCKED = 1, OPENED = 2 };

class DailyRewardsPanelElement : public Engine::Component {
public:
    struct RewardData {
        std::string Text;
        Engine::SpritePtr Icon;
    };

    DailyRewardsPanelElement() = default;

    int Index() const { return _index; }
    RewardElementState State() const { return _state; }
    Engine::Label* DayText() const { return _dayText.Get(); }
    Engine::Label* Text() const { return _text.Get(); }
    Engine::GameObject* LockObject() const { return _lockObject.Get(); }
    Engine::GameObject* CollectedObject() const { return _collectedObject.Get(); }

    void Initialize(const RewardData& data, int index, std::function<void(int)> callback);
    void SetState(RewardElementState state);
    void Click();

    void Awake() override;
    static void Reflect(Engine::TypeBuilder<DailyRewardsPanelElement>& t);

private:
    std::string _dayStringKey = "[Day]";
    Engine::Ref<Engine::Image> _image;
    Engine::Ref<Engine::Label> _text;
    Engine::Ref<Engine::Label> _dayText;
    Engine::Ref<Engine::GameObject> _lockObject;
    Engine::Ref<Engine::GameObject> _collectedObject;
    int _index = 0;
    RewardElementState _state = RewardElementState::OPENED;
    std::function<void(int)> _callback;
};

}  // namespace TQ::UI
