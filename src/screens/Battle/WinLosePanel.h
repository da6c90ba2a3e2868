#pragma once
// The battle result: the win or the lose sub-panel and, in every result label, the units
// lost in red ("{amount}{glyph}" per type with losses) and on a win a green "+1" region.
// Switching the panel off by any means hides both sub-panels.
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "gameplay/Services/ScreensServices.h"

namespace Engine {
class Label;
}

namespace TQ::UI {

class WinLosePanel : public Engine::Component, public TQ::Gameplay::Services::IWinLosePanel {
public:
    WinLosePanel() = default;

    // The result text for a list of losses; empty for no list.
    static std::string ResultText(const std::vector<UIUnitData>* lostUnits, bool isWin);

    // Null lostUnits clears the labels.
    void Show(const std::vector<UIUnitData>* lostUnits, bool isWin) override;
    void Hide();

    void OnDisable() override;
    static void Reflect(Engine::TypeBuilder<WinLosePanel>& t);

private:
    Engine::Ref<Engine::GameObject> _losePanel;
    Engine::Ref<Engine::GameObject> _winPanel;
    std::vector<Engine::Ref<Engine::Label>> _resultTexts;
};

}  // namespace TQ::UI
