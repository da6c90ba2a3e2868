/*
 * Shows one page of skins at a time and asks for records through events instead of holding the
 * whole catalogue. A tab or page change raises OnPageChanged with the tab and page; the records
 * come back through UpdateTab, which fills the tiles and may change the page count. Awake wires
 * the page and tab buttons and Initialize the tiles, whose presses go out as OnElementSelected.
 * The handlers hold weak references, so a press after the panel is gone does nothing.
 */
#include "screens/Skins/SkinShopPanel.h"

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace TQ::UI {

// Replaces the tile and tab lists. Awake and Initialize attach handlers to what the lists hold
// when they run, so parts must be set before them to react to presses.
void SkinShopPanel::SetParts(std::vector<SkinShopPanelElement*> elements, Engine::Label* next, Engine::Label* previous,
                             Engine::Label* page, std::vector<Engine::Image*> tabs) {
    _elements.clear();
    for (auto* element : elements) _elements.emplace_back(element);
    _nextPageText = next;
    _previousPageText = previous;
    _pageText = page;
    _tabButtons.clear();
    for (auto* tab : tabs) _tabButtons.emplace_back(tab);
}

void SkinShopPanel::Awake() {
    Engine::WeakRef<SkinShopPanel> self(this);
    for (auto& ref : _nextButtons)
        if (auto* button = ref.Get()) button->onClick += [self] {
                if (auto* panel = self.Get()) panel->NextPage();
            };
    for (auto& ref : _previousButtons)
        if (auto* button = ref.Get()) button->onClick += [self] {
                if (auto* panel = self.Get()) panel->PreviousPage();
            };
    for (size_t i = 0; i < _tabButtons.size(); ++i) {
        auto* image = _tabButtons[i].Get();
        auto* button = image ? image->GetComponent<Engine::Button>() : nullptr;
        // A tab without a button is skipped but still counts, so the tabs after it keep their own
        // index.
        if (!button) continue;
        const int tab = static_cast<int>(i);
        button->onClick += [self, tab] {
            if (auto* panel = self.Get()) panel->ChangeTab(tab);
        };
    }
}

void SkinShopPanel::Initialize() {
    // A second subscription would make one tile press raise OnElementSelected twice.
    if (_initialized) return;
    _initialized = true;
    Engine::WeakRef<SkinShopPanel> self(this);
    for (auto& ref : _elements)
        if (auto* element = ref.Get()) element->OnClicked += [self](const SkinItemData& data) {
                if (auto* panel = self.Get()) panel->OnElementSelected.Invoke(data);
            };
}

SkinShopPanelElement* SkinShopPanel::Element(int index) const {
    return index >= 0 && index < Elements() ? _elements[size_t(index)].Get() : nullptr;
}

// Activates the panel before ChangeTab asks for records, and announces the menu last.
void SkinShopPanel::Show(int tab) {
    if (auto* panel = Panel()) panel->SetActive(true);
    ChangeTab(tab);
    OnMenuActive.Invoke(PanelKey, true, this);
}

// Raises the menu event without choosing a tab or asking for records itself, unlike Show(int).
void SkinShopPanel::Show() { OnMenuActive.Invoke(PanelKey, true, this); }

void SkinShopPanel::Hide() { SetShown(PanelKey, false); }

// Goes back to the first page. The page labels are not touched here; they follow when UpdateTab
// delivers the tab's records and page count.
void SkinShopPanel::ChangeTab(int tab) {
    _page = 0;
    for (size_t i = 0; i < _tabButtons.size(); ++i)
        if (auto* image = _tabButtons[i].Get()) {
            const auto& sprite = static_cast<int>(i) == tab ? _selectedSprite : _unSelectedSprite;
            if (sprite) image->SetSprite(sprite);
        }
    // Stored before the event, so a listener that reads Tab() already gets the new tab.
    _tab = tab;
    OnPageChanged.Invoke(_tab, 0);
}

// A null list keeps _currentItems but still hides the tiles, while an empty list clears the
// records too.
void SkinShopPanel::UpdateTab(const std::vector<SkinItemData>* items, int pages) {
    if (pages != 0) _pages = pages;
    if (items) _currentItems = *items;
    for (auto& ref : _elements)
        if (auto* element = ref.Get()) element->gameObject()->SetActive(false);
    // Stops at the shorter of the two lists: with eight records and six tiles, the last two
    // records are not shown.
    if (items)
        for (size_t i = 0; i < items->size() && i < _elements.size(); ++i)
            if (auto* element = _elements[i].Get()) {
                element->gameObject()->SetActive(true);
                element->UpdateData((*items)[i]);
            }
    UpdatePageText();
}

// Wraps around: with three pages, index 2 goes to 0. The labels are written after the event, so a
// page count set by a listener through UpdateTab is already in them.
void SkinShopPanel::NextPage() {
    _page = _page + 1 >= _pages ? 0 : _page + 1;
    OnPageChanged.Invoke(_tab, _page);
    UpdatePageText();
}

void SkinShopPanel::PreviousPage() {
    // The lower bound of 0 keeps the index from going negative when the page count is zero. With
    // three pages, index 0 goes to 2.
    _page = _page <= 0 ? std::max(_pages - 1, 0) : _page - 1;
    OnPageChanged.Invoke(_tab, _page);
    UpdatePageText();
}

// A label without a parent is switched itself.
void SkinShopPanel::ShowButtonOf(Engine::Label* label, bool on) {
    if (!label) return;
    Engine::GameObject* button = label->gameObject()->Parent() ? label->gameObject()->Parent() : label->gameObject();
    button->SetActive(on);
}

void SkinShopPanel::UpdatePageText() {
    auto* next = _nextPageText.Get();
    auto* previous = _previousPageText.Get();
    ShowButtonOf(next, true);
    ShowButtonOf(previous, true);
    // Labels count from 1, the page index from 0. With three pages, index 0 gives next 2 and a
    // hidden previous button labelled 3; index 2 gives previous 2 and a hidden next button
    // labelled 1.
    int nextNumber = _page + 2;
    if (_page + 1 >= _pages) {
        ShowButtonOf(next, false);
        nextNumber = 1;
    }
    int previousNumber = _page;
    if (_page == 0) {
        ShowButtonOf(previous, false);
        previousNumber = _pages;
    }
    if (next) next->SetText(std::to_string(nextNumber));
    if (previous) previous->SetText(std::to_string(previousNumber));
    if (auto* page = _pageText.Get()) page->SetText(Engine::Format::Apply("{0}/{1}", _page + 1, _pages));
}

void SkinShopPanel::Reflect(Engine::TypeBuilder<SkinShopPanel>& t) {
    t.Field("_nextPageText", &SkinShopPanel::_nextPageText)
        .Field("_previousPageText", &SkinShopPanel::_previousPageText)
        .Field("_pageText", &SkinShopPanel::_pageText)
        .Field("_elements", &SkinShopPanel::_elements)
        .Field("_unSelectedSprite", &SkinShopPanel::_unSelectedSprite)
        .Field("_selectedSprite", &SkinShopPanel::_selectedSprite)
        .Field("_tabButtons", &SkinShopPanel::_tabButtons)
        .Field("_nextButtons", &SkinShopPanel::_nextButtons)
        .Field("_previousButtons", &SkinShopPanel::_previousButtons);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::SkinShopPanel, "TQ.UI.SkinShopPanel", TQ::UI::UIPanel);
