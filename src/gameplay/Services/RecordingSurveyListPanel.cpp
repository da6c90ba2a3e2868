/*
 * Each panel call changes the kept state first and then logs its line, so the last entry in calls
 * describes state already in place.
 */
#include "gameplay/Services/RecordingSurveyListPanel.h"

#include <fmt/format.h>
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Services {

void RecordingInspectionListPanel::Record(std::string line) {
    // At the cap the oldest line goes first: the 65th call drops the first and the size stays 64.
    if (calls.size() >= MaxCalls) calls.erase(calls.begin());
    calls.push_back(std::move(line));
}

void RecordingInspectionListPanel::UpdateData(const std::vector<InspectionData>& data) {
    rows = data;
    Record(fmt::format("UpdateData {}", data.size()));
}

void RecordingInspectionListPanel::Show() {
    shown = true;
    Record("Show");
}

void RecordingInspectionListPanel::Hide() {
    shown = false;
    Record("Hide");
}

void RecordingInspectionListPanel::SetupModeButtons(std::function<void()> player, std::function<void()> inspection) {
    playerList = std::move(player);
    inspectionList = std::move(inspection);
    Record("SetupModeButtons");
}

void RecordingInspectionListPanel::ClickRow(size_t index) {
    if (index < rows.size()) {
        // Copied because a listener may call UpdateData during the event, which replaces rows and
        // would invalidate references into it.
        const InspectionData row = rows[index];
        _onElementSelected.Invoke(row.CountryKey, row.RegionKey);
    }
    // Also reached for an index past the end: no event then, but still a Hide line.
    Hide();
}

}  // namespace TQ::Gameplay::Services

ENGINE_TYPE(TQ::Gameplay::Services::RecordingInspectionListPanel, "TQ.Gameplay.Services.RecordingInspectionListPanel", Engine::Component,
            TQ::UI::IUIElementType);
