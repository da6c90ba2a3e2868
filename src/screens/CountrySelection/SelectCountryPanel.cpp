/*
 * Lays out a list of countries as tiles over several page objects, of which one is active at a
 * time, and tracks the highlighted tile. GeneratePanels rebuilds everything: it clears the old
 * tiles, clones the base container once per further page and fills the pages in data order.
 * Selection, arrows and rebuilding change _currentPage and then call UpdatePage to make it
 * visible. Tiles and pages are held by weak references, so those destroyed elsewhere are skipped.
 * Tile callbacks have to be set after each GeneratePanels, as they are stored in the tiles.
 */
#include "screens/CountrySelection/SelectCountryPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIJson.h"
#include "screens/CountrySelection/SelectCountryPanelElement.h"

namespace TQ::UI {

// With 5 sprites and a largest country of 20 regions, 10 regions give 2.5 and so index 2, 3
// regions give 0.75 and so 0, and 20 give 5, which the clamp lowers to 4. Zero is also the answer
// for no sprites, so the caller must check the count before indexing.
int SelectCountryPanel::DifficultyIndex(int regionsCount, int mostRegions, int spriteCount) {
    if (spriteCount <= 0 || mostRegions <= 0) return 0;
    // Real division: integer division would give 0 to every country but the largest.
    int index = static_cast<int>(std::trunc(static_cast<float>(regionsCount) / static_cast<float>(mostRegions) * spriteCount));
    return std::clamp(index, 0, spriteCount - 1);
}

void SelectCountryPanel::Awake() {
    Engine::WeakRef<SelectCountryPanel> self(this);
    auto bind = [self](Engine::Button* button, void (SelectCountryPanel::*action)()) {
        if (button)
            button->onClick += [self, action] {
                if (auto* panel = self.Get()) (panel->*action)();
            };
    };
    bind(_nextButton.Get(), &SelectCountryPanel::Next);
    bind(_previousButton.Get(), &SelectCountryPanel::Previous);
    // The approve button is kept as an object because it is shown as a whole; its Button component
    // is fetched just for the binding.
    bind(_approveButton ? _approveButton->GetComponent<Engine::Button>() : nullptr, &SelectCountryPanel::ApproveSelection);
}

// Destroyed tiles are left out, so a position in the result can differ from the position in
// _elements.
std::vector<SelectCountryPanelElement*> SelectCountryPanel::Elements() const {
    std::vector<SelectCountryPanelElement*> out;
    for (const auto& e : _elements)
        if (auto* element = e.Get()) out.push_back(element);
    return out;
}

// Compares the direct parent only: a tile nested deeper inside a page would not be found.
int SelectCountryPanel::PageOf(const SelectCountryPanelElement* element) const {
    if (!element) return -1;
    Engine::GameObject* parent = element->gameObject()->Parent();
    for (size_t i = 0; i < _contents.size(); ++i)
        if (_contents[i].Get() == parent) return static_cast<int>(i);
    return -1;
}

Engine::GameObject* SelectCountryPanel::Page(int index) const {
    return index >= 0 && index < static_cast<int>(_contents.size()) ? _contents[index].Get() : nullptr;
}

// Tiles go first, including those on the first page, which itself survives as the model for the
// next set. Destruction is immediate because GeneratePanels clones that page right afterwards and
// would otherwise copy old tiles along with it.
void SelectCountryPanel::ClearPages() {
    for (auto& e : _elements)
        if (auto* element = e.Get()) runtime().DestroyImmediate(element->gameObject());
    // Pages after the first are copies of it.
    for (size_t i = 1; i < _contents.size(); ++i)
        if (auto* page = _contents[i].Get()) runtime().DestroyImmediate(page);
    _elements.clear();
    _contents.clear();
    _lastElement.Reset();
}

void SelectCountryPanel::GeneratePanels(const std::vector<UICountryData>& countries) {
    if (auto* main = _mainPanel.Get()) main->SetActive(false);
    // Authored hidden, as a saved game never builds it; the list shows it.
    gameObject()->SetActive(true);
    ClearPages();
    _currentPage = 0;
    // Keeps a configured size of zero or less from reaching the divisions below.
    const int perPage = std::max(1, _maxForPage);
    const int count = static_cast<int>(countries.size());
    // Rounds up: 12 countries at 5 per page give 16 / 5 = 3 pages. An empty list still has one
    // page, so the label reads "1/1".
    _pages = std::max(1, (count + perPage - 1) / perPage);
    Engine::GameObject* base = _baseContent ? _baseContent->gameObject() : nullptr;
    if (!base) {
        Engine::Log::Error("SelectCountryPanel {} has no page container", gameObject()->Name());
        return;
    }
    _contents.emplace_back(base);
    // The copies are made before any tile exists, so each further page starts without tiles.
    for (int p = 1; p < _pages; ++p) _contents.emplace_back(runtime().Instantiate(*base, base->Parent()));
    int most = 0;
    for (const auto& c : countries) most = std::max(most, c.RegionsCount);
    auto source = _elementTemplate.Get();
    const int sprites = static_cast<int>(_difficultySprites.size());
    for (int i = 0; i < count; ++i) {
        // Tile 7 at 5 per page goes to page 7 / 5 = 1, the second one.
        Engine::GameObject* tile = source ? runtime().Instantiate(*source, _contents[i / perPage].Get()) : nullptr;
        auto* element = tile ? tile->GetComponent<SelectCountryPanelElement>() : nullptr;
        if (!element) {
            Engine::Log::Error("SelectCountryPanel {} has no tile template", gameObject()->Name());
            // A template without the element component would leave a stray object on the page. The
            // loop ends here since the same template would fail for the remaining countries too,
            // but UpdatePage still runs.
            if (tile) runtime().DestroyImmediate(tile);
            break;
        }
        const UICountryData& c = countries[i];
        element->Initialize(c.CountryKey);
        Engine::SpritePtr difficulty = sprites ? _difficultySprites[DifficultyIndex(c.RegionsCount, most, sprites)] : nullptr;
        element->UpdateParameters(difficulty, c.CountryFlag, c.CountryName);
        element->UpdateState(Engine::Font::Find(_normalFont), _normalColor, false);
        _elements.emplace_back(element);
    }
    UpdatePage();
}

// Reaches only the tiles that exist now; the callback is not kept for tiles generated later.
void SelectCountryPanel::SetElementSelectedCallback(std::function<void(const std::string&)> callback) {
    for (auto* element : Elements()) element->SetElementSelectedCallback(callback);
}

void SelectCountryPanel::UpdatePage() {
    for (size_t i = 0; i < _contents.size(); ++i)
        if (auto* page = _contents[i].Get()) page->SetActive(static_cast<int>(i) == _currentPage);
    // The index counts from zero and the label from one: page 0 of 3 reads "1/3".
    if (auto* label = _pageText.Get()) label->SetText(Engine::Format::Apply("{0}/{1}", _currentPage + 1, _pages));
}

// Wraps at the end: with 3 pages, 2 goes to 0. A single page stays at 0.
void SelectCountryPanel::Next() {
    _currentPage = _currentPage + 1 >= _pages ? 0 : _currentPage + 1;
    UpdatePage();
}

// Wraps the other way: with 3 pages, 0 goes to 2.
void SelectCountryPanel::Previous() {
    _currentPage = _currentPage - 1 < 0 ? _pages - 1 : _currentPage - 1;
    UpdatePage();
}

// The old highlight is removed before the new one is set, so selecting the same key again ends
// highlighted.
void SelectCountryPanel::SelectElementByKey(const std::string& key) {
    if (auto* last = _lastElement.Get()) last->UpdateState(Engine::Font::Find(_normalFont), _normalColor, false);
    auto elements = Elements();
    auto it = std::find_if(elements.begin(), elements.end(), [&](auto* e) { return e->Key() == key; });
    // A key without a tile leaves the page unchanged, with the former tile already back in its
    // normal style.
    if (it == elements.end()) return;
    (*it)->UpdateState(Engine::Font::Find(_selectedFont), _selectedColor, true);
    if (int page = PageOf(*it); page >= 0) _currentPage = page;
    _lastElement = *it;
    UpdatePage();
}

void SelectCountryPanel::ActivateButton() {
    if (auto* button = _approveButton.Get()) button->SetActive(true);
}

// The main panel is back and the selection gone before the callback runs, so whatever it changes
// on either is not overwritten here. The callback is copied first, as it may set a new one while
// running.
void SelectCountryPanel::ApproveSelection() {
    if (auto* main = _mainPanel.Get()) main->SetActive(true);
    // Nothing switches screens by game state yet: the selection leaves with its approval.
    gameObject()->SetActive(false);
    if (auto approve = _approveSelectionCallback) approve();
}

// Only settings and references are listed. The tiles, pages, current page and callback are runtime
// state that GeneratePanels and the setters build up.
void SelectCountryPanel::Reflect(Engine::TypeBuilder<SelectCountryPanel>& t) {
    t.Field("_selectedFont", &SelectCountryPanel::_selectedFont)
        .Field("_normalFont", &SelectCountryPanel::_normalFont)
        .Field("_selectedColor", &SelectCountryPanel::_selectedColor)
        .Field("_normalColor", &SelectCountryPanel::_normalColor)
        .Field("_mainPanel", &SelectCountryPanel::_mainPanel)
        .Field("_pageText", &SelectCountryPanel::_pageText)
        .Field("_approveButton", &SelectCountryPanel::_approveButton)
        .Field("_nextButton", &SelectCountryPanel::_nextButton)
        .Field("_previousButton", &SelectCountryPanel::_previousButton)
        .Field("_maxForPage", &SelectCountryPanel::_maxForPage)
        .Field("_elementTemplate", &SelectCountryPanel::_elementTemplate)
        .Field("_baseContent", &SelectCountryPanel::_baseContent)
        .Field("_difficultySprites", &SelectCountryPanel::_difficultySprites);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::SelectCountryPanel, "TQ.UI.SelectCountryPanel", Engine::Component, TQ::UI::IUIElementType);
