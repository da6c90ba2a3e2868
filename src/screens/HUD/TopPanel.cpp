/*
 * Advances the calendar of the top bar and writes its read-outs. NextDay moves the date by one day
 * per call and keeps day within 1 to 30 and month within 1 to 12. The army and income texts arrive
 * already formatted; only the region count and the date are formatted here. Labels that are not
 * set are skipped, while the date still advances.
 */
#include "screens/HUD/TopPanel.h"

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

namespace TQ::UI {

void TopPanel::SetShown(bool shown) { gameObject()->SetActive(shown); }

void TopPanel::NextDay() {
    ++day;
    // The day after 30 DEC 2000 is 01 JAN 2001: the day overflows first, then the month, then the
    // year.
    if (day > 30) {
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
        // Months counts from 0 and month from 1, hence the subtraction.
        if (auto* label = date2.Get()) label->SetText(Months[month - 1]);
        if (auto* label = date3.Get()) label->SetText(Engine::Format::Apply("{0}", year));
    }
    // Pads to two digits, so day 7 reads "07".
    if (auto* label = date1.Get()) label->SetText(day > 9 ? Engine::Format::Apply("{0}", day) : "0" + std::to_string(day));
}

void TopPanel::StatsUpdate(const std::string& forces, int regionsCount, const std::string& incomeText) {
    if (auto* label = regions.Get()) label->SetText(Engine::Format::Apply("{0}", regionsCount));
    if (auto* label = armyCount.Get()) label->SetText(forces);
    if (auto* label = income.Get()) label->SetText(incomeText);
}

void TopPanel::UpdateIncome(const std::string& incomeText) {
    if (auto* label = income.Get()) label->SetText(incomeText);
}

void TopPanel::SetActiveArrow(bool active) {
    if (auto* o = arrow.Get()) o->SetActive(active);
}

void TopPanel::Reflect(Engine::TypeBuilder<TopPanel>& t) {
    t.Field("date1", &TopPanel::date1)
        .Field("date2", &TopPanel::date2)
        .Field("date3", &TopPanel::date3)
        .Field("armyCount", &TopPanel::armyCount)
        .Field("regions", &TopPanel::regions)
        .Field("income", &TopPanel::income)
        .Field("arrow", &TopPanel::arrow)
        .Field("_inspectionListButton", &TopPanel::_inspectionListButton)
        .Field("_quizButton", &TopPanel::_quizButton)
        .Field("_playerNameTextField", &TopPanel::_playerNameTextField);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::TopPanel, "TQ.UI.TopPanel", Engine::Component, TQ::UI::IUIElementType);
