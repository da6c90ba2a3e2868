#pragma once
// The paged region list ("inspection_list_panel"): the player's regions, or the explored
// enemy regions with a button that offers a random one for inspection. A search field
// filters by region name and two buttons sort by name or by troop power; both fold case by
// Unicode rules and keep the supplied order among equals. Player mode pages hold
// _playerModeElements rows; inspection mode pages hold _inspectionModeElements and keep the
// last row hidden, so no entry ever falls on a hidden row. A row tap raises
// OnElementSelected with the entry's country and region keys, then the list hides.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "framework/UI/Base/UIPanel.h"
#include "gameplay/Services/SurveyServices.h"

namespace Engine {
class Button;
class InputField;
class Label;
}  // namespace Engine

namespace TQ::UI {

class InspectionListPanelElement;

class InspectionListPanel : public UIPanel, public TQ::Gameplay::Services::IInspectionListPanel {
public:
    using InspectionData = TQ::Gameplay::Services::InspectionData;
    static constexpr const char* PanelKey = "inspection_list_panel";

    // Queries
    Engine::Button* OpenButton() const { return _openButton.Get(); }
    int CurrentPage() const { return _currentPage; }
    int Pages() const { return _currentPages; }
    // Entries per page in the current mode.
    int PageSize() const;
    bool IsPlayerMode() const { return _isPlayerMode; }
    int CurrentSortFunction() const { return _currentSortFunction; }
    const std::vector<InspectionData>& CurrentInspectionData() const { return _currentInspectionData; }
    std::vector<InspectionListPanelElement*> Elements() const;
    // Whether `name` contains `text`, both case-folded (an empty text matches every name).
    static bool Matches(std::string_view name, std::string_view text);
    // Case-folded order of two names.
    static bool NameLess(std::string_view a, std::string_view b);

    // Changes
    void Initialize() override;
    void UpdateData(const std::vector<InspectionData>& data) override;
    // Refills the current page from the entries already held.
    void UpdateData();
    void SetupModeButtons(std::function<void()> player, std::function<void()> inspection) override;
    void NextPage();
    void PreviousPage();
    void Search(const std::string& text);
    void Show() override;
    void Hide() override;
    Engine::Event<const std::string&, const std::string&>& OnElementSelected() override { return _onElementSelected; }
    Engine::Event<>& OnInspectRandomClicked() override { return _onInspectRandomClicked; }

    // Binds the page buttons (each page label's parent) and the close button.
    void Awake() override;

    static void Reflect(Engine::TypeBuilder<InspectionListPanel>& t);

private:
    void Fill();
    void RefreshPageButtons();
    void FillRow(InspectionListPanelElement& row, int index);
    void RowClicked(int id);
    void SetMode(bool isPlayer);
    void SetSortButtons(bool isName);
    void Paint(Engine::Button* button, bool selected) const;
    void Sort();

    Engine::Ref<Engine::Button> _openButton;
    Engine::Ref<Engine::Label> _nextPageText;
    Engine::Ref<Engine::Label> _previousPageText;
    Engine::Ref<Engine::InputField> _searchField;
    int _playerModeElements = 7;
    int _inspectionModeElements = 6;
    Engine::Ref<Engine::Button> _playerMode;
    Engine::Ref<Engine::Button> _inpectionMode;
    Engine::Ref<Engine::Button> _inspectRandom;
    std::vector<glm::vec4> _activeColors{glm::vec4(1.0f), glm::vec4(1.0f)};
    // Scales as [x, y, z].
    std::vector<std::array<float, 3>> _activeScales{{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    Engine::Ref<Engine::Button> _alphabetSort;
    Engine::Ref<Engine::Button> _strengthSort;
    std::vector<Engine::Ref<InspectionListPanelElement>> _elements;
    Engine::Ref<Engine::Button> _closeButton;

    int _maxElementsCount = 7;
    int _currentPages = 1;
    int _currentPage = 0;
    // 0: by name, 1: by strength.
    int _currentSortFunction = 1;
    bool _isPlayerMode = false;
    bool _wired = false;
    std::vector<InspectionData> _inspectionData;
    std::vector<InspectionData> _currentInspectionData;
    Engine::Event<const std::string&, const std::string&> _onElementSelected;
    Engine::Event<> _onInspectRandomClicked;
};

}  // namespace TQ::UI
