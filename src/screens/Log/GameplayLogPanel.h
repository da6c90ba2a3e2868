#pragma once
// The on-screen gameplay log: the latest lines, newest last, under the top of the screen.
// Each line keeps the burst open for its show time; when that has run out the panel hides
// and forgets its lines.
#include <deque>
#include <string>

#include "engine/scene/Ref.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/LogServices.h"

namespace Engine {
class Label;
}

namespace TQ::UI {

class GameplayLogPanel : public Engine::Component, public IUIElementType, public TQ::Gameplay::Services::ILogPanel {
public:
    static constexpr size_t MaxLines = 4;

    // Queries
    bool IsShown() const;
    const std::deque<std::string>& Lines() const { return _lines; }

    // Changes
    void ShowLog(const std::string& text, float showTime) override;
    void Update() override;
    // Advances the show time by `seconds` (the frame's scaled time in Update).
    void Advance(float seconds);

    static void Reflect(Engine::TypeBuilder<GameplayLogPanel>& t);

private:
    void Refresh();

    Engine::Ref<Engine::Label> _linesText;
    std::deque<std::string> _lines;
    float _timeLeft = 0.0f;
};

}  // namespace TQ::UI
