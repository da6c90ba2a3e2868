#pragma once
// Stands in for the region list panel until it lands: keeps the rows it was given, whether
// it is shown and its two mode actions, and records each call as one line.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/SurveyServices.h"

namespace TQ::Gameplay::Services {

class RecordingInspectionListPanel : public Engine::Component, public TQ::UI::IUIElementType, public IInspectionListPanel {
public:
    // The most recent calls, in order.
    static constexpr size_t MaxCalls = 64;
    std::vector<std::string> calls;
    std::vector<InspectionData> rows;
    bool shown = false;
    std::function<void()> playerList;
    std::function<void()> inspectionList;

    void Initialize() override { Record("Initialize"); }
    void UpdateData(const std::vector<InspectionData>& data) override;
    void Show() override;
    void Hide() override;
    void SetupModeButtons(std::function<void()> player, std::function<void()> inspection) override;
    Engine::Event<const std::string&, const std::string&>& OnElementSelected() override { return _onElementSelected; }
    Engine::Event<>& OnInspectRandomClicked() override { return _onInspectRandomClicked; }

    // What a row tap does: the event, then the panel hides.
    void ClickRow(size_t index);

private:
    void Record(std::string line);

    Engine::Event<const std::string&, const std::string&> _onElementSelected;
    Engine::Event<> _onInspectRandomClicked;
};

}  // namespace TQ::Gameplay::Services
