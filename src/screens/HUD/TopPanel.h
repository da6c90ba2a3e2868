#pragma once
// The HUD's top bar: the in-game calendar (day, month, year labels; months of 30 days, not
// saved, from day 1 of month 1 of 2000 at every start), the army, region and income
// read-outs, the quiz and inspection-list buttons and the field with the player's country
// name. Until the first month change the month and year labels keep their authored text.
#include <array>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"

namespace TQ::UI {

class TopPanel : public Engine::Component, public IUIElementType, public TQ::Gameplay::Services::ITopPanel {
public:
    static constexpr std::array<const char*, 12> Months{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

    // Queries
    int Day() const override { return day; }
    int Month() const override { return month; }
    int Year() const override { return year; }
    Engine::Button* QuizButton() const override { return _quizButton.Get(); }
    Engine::Button* InspectionListButton() const override { return _inspectionListButton.Get(); }
    Engine::InputField* PlyerNameTextField() const override { return _playerNameTextField.Get(); }

    // Changes
    void SetShown(bool shown) override;
    void NextDay() override;
    void StatsUpdate(const std::string& forces, int regionsCount, const std::string& incomeText) override;
    void UpdateIncome(const std::string& incomeText) override;
    // Nothing in the game calls it.
    void SetActiveArrow(bool active);

    static void Reflect(Engine::TypeBuilder<TopPanel>& t);

private:
    Engine::Ref<Engine::Label> date1;
    Engine::Ref<Engine::Label> date2;
    Engine::Ref<Engine::Label> date3;
    Engine::Ref<Engine::Label> armyCount;
    Engine::Ref<Engine::Label> regions;
    Engine::Ref<Engine::Label> income;
    Engine::Ref<Engine::GameObject> arrow;
    Engine::Ref<Engine::Button> _inspectionListButton;
    Engine::Ref<Engine::Button> _quizButton;
    Engine::Ref<Engine::InputField> _playerNameTextField;
    int day = 1;
    int month = 1;
    int year = 2000;
};

}  // namespace TQ::UI
