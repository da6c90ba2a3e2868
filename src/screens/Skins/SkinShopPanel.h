#pragma once
// The skin shop screen ("skins"): a tab per skin kind (face, flag, hat) and one page of tiles;
// the skin shop answers every page change with that page's records.
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "framework/UI/Base/UIPanel.h"
#include "screens/Skins/SkinShopPanelElement.h"

namespace TQ::UI {

class SkinShopPanel : public UIPanel {
public:
    static constexpr const char* PanelKey = "skins";

    void Initialize();
    // Opens on the tab's first page.
    void Show(int tab);
    void Show() override;
    void Hide() override;
    void ChangeTab(int tab);
    // A non-empty list replaces the shown records, a non-zero count the page count.
    void UpdateTab(const std::vector<SkinItemData>* items, int pages);
    void NextPage();
    void PreviousPage();

    int Elements() const { return static_cast<int>(_elements.size()); }
    int Page() const { return _page; }
    int Pages() const { return _pages; }
    int Tab() const { return _tab; }
    SkinShopPanelElement* Element(int index) const;
    Engine::Label* NextPageText() const { return _nextPageText.Get(); }
    Engine::Label* PreviousPageText() const { return _previousPageText.Get(); }
    Engine::Label* PageText() const { return _pageText.Get(); }

    // Code-built panels (a template sets the fields).
    void SetParts(std::vector<SkinShopPanelElement*> elements, Engine::Label* next, Engine::Label* previous, Engine::Label* page,
                  std::vector<Engine::Image*> tabs);

    Engine::Event<const SkinItemData&> OnElementSelected;
    Engine::Event<int, int> OnPageChanged;

    void Awake() override;
    static void Reflect(Engine::TypeBuilder<SkinShopPanel>& t);

private:
    void UpdatePageText();
    // The page buttons are the labels' parents.
    static void ShowButtonOf(Engine::Label* label, bool on);

    Engine::Ref<Engine::Label> _nextPageText;
    Engine::Ref<Engine::Label> _previousPageText;
    Engine::Ref<Engine::Label> _pageText;
    std::vector<Engine::Ref<SkinShopPanelElement>> _elements;
    Engine::SpritePtr _unSelectedSprite;
    Engine::SpritePtr _selectedSprite;
    std::vector<Engine::Ref<Engine::Image>> _tabButtons;
    std::vector<Engine::Ref<Engine::Button>> _nextButtons;
    std::vector<Engine::Ref<Engine::Button>> _previousButtons;
    std::vector<SkinItemData> _currentItems;
    int _pages = 1;
    int _page = 0;
    int _tab = 2;
    bool _initialized = false;
};

}  // namespace TQ::UI
