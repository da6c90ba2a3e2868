/*
 * Lists regions in two stages: _inspectionData keeps what the caller supplied,
 * _currentInspectionData the entries left after filtering and sorting. UpdateData with records
 * goes through Search, which rebuilds the second list, returns to the first page and calls Fill;
 * paging calls Fill alone. Row ids are positions in the second list, so they hold until the next
 * Search. Awake wires the page and close buttons, Initialize the search field, rows, modes and
 * sorting.
 */
#include "screens/Survey/SurveyListPanel.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIJson.h"
#include "screens/Survey/SurveyListPanelElement.h"

namespace TQ::UI {

namespace {

// Full case folding makes comparisons ignore case beyond ASCII, so "STRASSE" and "straße" become
// equal. Accents are kept.
icu::UnicodeString Folded(std::string_view text) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    s.foldCase(U_FOLD_CASE_DEFAULT);
    return s;
}

}  // namespace

// Looks for the text anywhere in the name: "land" finds "Rheinland". An empty text matches every
// name.
bool InspectionListPanel::Matches(std::string_view name, std::string_view text) {
    if (text.empty()) return true;
    return Folded(name).indexOf(Folded(text)) >= 0;
}

// Orders by code point, not by a language's alphabet: a name starting with "Å" comes after one
// starting with "Z".
bool InspectionListPanel::NameLess(std::string_view a, std::string_view b) { return Folded(a).compareCodePointOrder(Folded(b)) < 0; }

int InspectionListPanel::PageSize() const {
    // Not limited by the number of rows: if the authored count were larger than that, the entries
    // past the last row of a page would not be displayed.
    if (_isPlayerMode) return std::max(1, _maxElementsCount);
    // The last row stays hidden in this mode, so a page holds at most the rows before it.
    int rows = static_cast<int>(_elements.size());
    int size = _inspectionModeElements;
    // Seven rows with an authored six give 6, five rows give 4. The minimum of 1 below keeps Fill
    // from dividing by zero.
    if (rows > 0) size = std::min(size, rows - 1);
    return std::max(1, size);
}

// Keeps the row order; a lost reference stays in the result as null, so positions still match
// _elements.
std::vector<InspectionListPanelElement*> InspectionListPanel::Elements() const {
    std::vector<InspectionListPanelElement*> out;
    for (const auto& ref : _elements) out.push_back(ref.Get());
    return out;
}

void InspectionListPanel::Awake() {
    Engine::WeakRef<InspectionListPanel> self(this);
    // The clickable button is the label's parent. A label without a parent, or a parent without a
    // button, is left unwired.
    auto bind = [&](Engine::Label* label, void (InspectionListPanel::*page)()) {
        Engine::GameObject* parent = label && label->gameObject() ? label->gameObject()->Parent() : nullptr;
        auto* button = parent ? parent->GetComponent<Engine::Button>() : nullptr;
        if (button) button->onClick += [self, page] {
                if (auto* p = self.Get()) (p->*page)();
            };
    };
    bind(_nextPageText.Get(), &InspectionListPanel::NextPage);
    bind(_previousPageText.Get(), &InspectionListPanel::PreviousPage);
    if (auto* button = _closeButton.Get())
        button->onClick += [self] {
            if (auto* p = self.Get()) p->Hide();
        };
}

// Every call restores the player page size and the sort by strength, but the handlers are attached
// once; attaching them again would make one click act twice. The new sort order takes effect at
// the next Search.
void InspectionListPanel::Initialize() {
    _maxElementsCount = _playerModeElements;
    _currentSortFunction = 1;
    if (_wired) return;
    _wired = true;
    Engine::WeakRef<InspectionListPanel> self(this);
    if (auto* field = _searchField.Get())
        field->onValueChanged += [self](const std::string& text) {
            if (auto* p = self.Get()) p->Search(text);
        };
    for (auto& ref : _elements)
        if (auto* row = ref.Get())
            row->OnClicked += [self](int id) {
                if (auto* p = self.Get()) p->RowClicked(id);
            };
    if (auto* button = _inspectRandom.Get())
        button->onClick += [self] {
            if (auto* p = self.Get()) p->_onInspectRandomClicked.Invoke();
        };
    if (auto* button = _playerMode.Get())
        button->onClick += [self] {
            if (auto* p = self.Get()) p->SetMode(true);
        };
    if (auto* button = _inpectionMode.Get())
        button->onClick += [self] {
            if (auto* p = self.Get()) p->SetMode(false);
        };
    auto sortBy = [self](int index) {
        return [self, index] {
            auto* p = self.Get();
            if (!p) return;
            p->_currentSortFunction = index;
            p->SetSortButtons(index == 0);
            // Going through UpdateData applies the search text again and returns to the first
            // page. The copy keeps the argument apart from the member that UpdateData assigns.
            p->UpdateData(std::vector<InspectionData>(p->_inspectionData));
        };
    };
    if (auto* button = _alphabetSort.Get()) button->onClick += sortBy(0);
    if (auto* button = _strengthSort.Get()) button->onClick += sortBy(1);
}

// These actions are added to the buttons' handlers, so they do not replace the mode switch wired
// in Initialize. A repeated call adds them again.
void InspectionListPanel::SetupModeButtons(std::function<void()> player, std::function<void()> inspection) {
    if (auto* button = _playerMode.Get(); button && player) button->onClick += std::move(player);
    if (auto* button = _inpectionMode.Get(); button && inspection) button->onClick += std::move(inspection);
}

// Text still in the search field is applied to the new records, so a filter survives a reload.
void InspectionListPanel::UpdateData(const std::vector<InspectionData>& data) {
    _inspectionData = data;
    auto* field = _searchField.Get();
    // The search resets to the first page and fills.
    Search(field ? field->Text() : std::string());
}

// Repaints the current page without filtering or sorting again.
void InspectionListPanel::UpdateData() { Fill(); }

void InspectionListPanel::Search(const std::string& text) {
    _currentInspectionData.clear();
    // Starts from the full list each time, so shortening the text brings entries back.
    for (const auto& entry : _inspectionData)
        if (Matches(entry.RegionName, text)) _currentInspectionData.push_back(entry);
    Sort();
    _currentPage = 0;
    Fill();
}

// Index 0 sorts by name, any other by strength from weakest to strongest. The sort is stable, so
// equal entries keep the order in which they were supplied.
void InspectionListPanel::Sort() {
    if (_currentSortFunction == 0)
        std::stable_sort(_currentInspectionData.begin(), _currentInspectionData.end(),
                         [](const InspectionData& a, const InspectionData& b) { return NameLess(a.RegionName, b.RegionName); });
    else
        std::stable_sort(_currentInspectionData.begin(), _currentInspectionData.end(),
                         [](const InspectionData& a, const InspectionData& b) { return a.Strength < b.Strength; });
}

void InspectionListPanel::Fill() {
    const int pageSize = PageSize();
    const int entries = static_cast<int>(_currentInspectionData.size());
    // Rounds up: 11 entries at 6 a page give (11 + 5) / 6 = 2 pages. An empty list still counts as
    // one page.
    _currentPages = std::max(1, (entries + pageSize - 1) / pageSize);
    // The entries or the page size may have shrunk since the page was chosen.
    _currentPage = std::clamp(_currentPage, 0, _currentPages - 1);
    const int rows = static_cast<int>(_elements.size());
    for (int i = 0; i < rows; ++i) {
        auto* row = _elements[i].Get();
        if (!row) continue;
        // On page index 1 with 6 a page, row 0 shows entry 6 and row 4 entry 10; with 11 entries,
        // row 5 would need entry 11 and is hidden.
        const int entry = _currentPage * pageSize + i;
        const bool shown = i < pageSize && entry < entries;
        row->gameObject()->SetActive(shown);
        if (shown) FillRow(*row, entry);
    }
    // PageSize already leaves out the last row unless it is the sole one, where the minimum page
    // size of 1 would show it.
    if (!_isPlayerMode && rows > 0)
        if (auto* last = _elements.back().Get()) last->gameObject()->SetActive(false);
    RefreshPageButtons();
}

// The index counts through the whole filtered list, not the page, which is what RowClicked needs
// as an id.
void InspectionListPanel::FillRow(InspectionListPanelElement& row, int index) { row.UpdateData(index, _currentInspectionData[index]); }

void InspectionListPanel::RefreshPageButtons() {
    auto buttonOf = [](Engine::Label* label) { return label && label->gameObject() ? label->gameObject()->Parent() : nullptr; };
    Engine::GameObject* next = buttonOf(_nextPageText.Get());
    Engine::GameObject* previous = buttonOf(_previousPageText.Get());
    const bool last = _currentPage == _currentPages - 1;
    const bool first = _currentPage == 0;
    if (next) next->SetActive(!last);
    if (previous) previous->SetActive(!first);
    // A hidden button still gets the number of the page it would wrap to. On the first of two
    // pages both labels read 2, on the second both read 1.
    if (auto* label = _nextPageText.Get()) label->SetText(std::to_string(last ? 1 : _currentPage + 2));
    if (auto* label = _previousPageText.Get()) label->SetText(std::to_string(first ? _currentPages : _currentPage));
}

// Wraps to the first page. The next button is hidden on the last page, but a direct call can still
// get here.
void InspectionListPanel::NextPage() {
    _currentPage = _currentPage + 1 >= _currentPages ? 0 : _currentPage + 1;
    Fill();
}

void InspectionListPanel::PreviousPage() {
    _currentPage = _currentPage == 0 ? _currentPages - 1 : _currentPage - 1;
    Fill();
}

// An id outside the filtered list selects nothing, yet the panel closes all the same.
void InspectionListPanel::RowClicked(int id) {
    if (id >= 0 && id < static_cast<int>(_currentInspectionData.size())) {
        // Copies: a listener may hand the list new entries.
        const std::string country = _currentInspectionData[id].CountryKey;
        const std::string region = _currentInspectionData[id].RegionKey;
        _onElementSelected.Invoke(country, region);
    }
    Hide();
}

void InspectionListPanel::Paint(Engine::Button* button, bool selected) const {
    if (!button) return;
    // Entry 0 of the colours and scales is the unselected look, entry 1 the selected one. A list
    // too short for the index leaves that property unchanged.
    const size_t index = selected ? 1 : 0;
    if (index < _activeColors.size())
        if (auto* image = button->GetComponent<Engine::Image>()) image->SetColor(_activeColors[index]);
    if (index < _activeScales.size()) {
        const auto& scale = _activeScales[index];
        button->transform().SetLocalScale(glm::vec3(scale[0], scale[1], scale[2]));
    }
}

// Repaints the mode buttons on every call but refills on a real change, so pressing the active
// mode keeps the current page. _isPlayerMode is set first because PageSize, called from Fill,
// reads it.
void InspectionListPanel::SetMode(bool isPlayer) {
    const bool changed = isPlayer != _isPlayerMode;
    _isPlayerMode = isPlayer;
    Paint(_playerMode.Get(), isPlayer);
    Paint(_inpectionMode.Get(), !isPlayer);
    if (auto* button = _inspectRandom.Get()) button->gameObject()->SetActive(!isPlayer);
    // Hides the last row even if the mode did not change and Fill is skipped.
    if (!_elements.empty())
        if (auto* last = _elements.back().Get(); last && last->gameObject()->ActiveSelf() && !isPlayer) last->gameObject()->SetActive(false);
    // The page size follows the mode: refill from the first page.
    if (changed) {
        _currentPage = 0;
        Fill();
    }
}

void InspectionListPanel::SetSortButtons(bool isName) {
    Paint(_alphabetSort.Get(), isName);
    Paint(_strengthSort.Get(), !isName);
}

void InspectionListPanel::Show() { SetShown(PanelKey, true); }

void InspectionListPanel::Hide() { SetShown(PanelKey, false); }

// Exposes the authored references, page sizes and button looks; records, page and sort order are
// run-time state and are left out.
void InspectionListPanel::Reflect(Engine::TypeBuilder<InspectionListPanel>& t) {
    t.Field("_openButton", &InspectionListPanel::_openButton)
        .Field("_nextPageText", &InspectionListPanel::_nextPageText)
        .Field("_previousPageText", &InspectionListPanel::_previousPageText)
        .Field("_searchField", &InspectionListPanel::_searchField)
        .Field("_playerModeElements", &InspectionListPanel::_playerModeElements)
        .Field("_inspectionModeElements", &InspectionListPanel::_inspectionModeElements)
        .Field("_playerMode", &InspectionListPanel::_playerMode)
        .Field("_inpectionMode", &InspectionListPanel::_inpectionMode)
        .Field("_inspectRandom", &InspectionListPanel::_inspectRandom)
        .Field("_activeColors", &InspectionListPanel::_activeColors)
        .Field("_activeScales", &InspectionListPanel::_activeScales)
        .Field("_alphabetSort", &InspectionListPanel::_alphabetSort)
        .Field("_strengthSort", &InspectionListPanel::_strengthSort)
        .Field("_elements", &InspectionListPanel::_elements)
        .Field("_closeButton", &InspectionListPanel::_closeButton);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::InspectionListPanel, "TQ.UI.InspectionListPanel", TQ::UI::UIPanel);
