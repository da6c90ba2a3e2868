#pragma once
// The country selection at the first start: pages of _maxForPage tiles (flag, localized
// name, difficulty mark by region count), arrows that page round, and an approve button that
// shows once a country is selected. A country selected on the planet is highlighted here
// (selected font and colour, underlined) and its page is shown. Hidden until the list comes;
// while it runs the HUD's main object is hidden; approving shows it again, hides the
// selection and runs the approve callback.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Sprite.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"

namespace Engine {
class Button;
class Font;
class Label;
class RectTransform;
}  // namespace Engine

namespace TQ::UI {

class SelectCountryPanelElement;

class SelectCountryPanel : public Engine::Component,
                           public IUIElementType,
                           public TQ::Gameplay::Services::ISelectCountryPanel {
public:
    // Queries
    int CurrentPage() const { return _currentPage; }
    int Pages() const { return _pages; }
    int MaxForPage() const { return _maxForPage; }
    // Tiles in data order.
    std::vector<SelectCountryPanelElement*> Elements() const;
    SelectCountryPanelElement* Highlighted() const { return _lastElement.Get(); }
    // The page container that holds the tile; -1 when none does.
    int PageOf(const SelectCountryPanelElement* element) const;
    Engine::GameObject* Page(int index) const;
    // min(N - 1, truncate(regions / most * N)) with N sprites; 0 when nobody has regions.
    static int DifficultyIndex(int regionsCount, int mostRegions, int spriteCount);

    // Changes
    void GeneratePanels(const std::vector<UICountryData>& countries) override;
    void SetElementSelectedCallback(std::function<void(const std::string&)> callback) override;
    void SetApproveSelectionCallback(std::function<void()> callback) override { _approveSelectionCallback = std::move(callback); }
    void SelectElementByKey(const std::string& key) override;
    void ActivateButton() override;
    void Next();
    void Previous();
    void ApproveSelection();
    void SetMaxForPage(int count) { _maxForPage = count; }
    void SetMainPanel(Engine::GameObject* mainPanel) { _mainPanel = mainPanel; }
    void SetDifficultySprites(std::vector<Engine::SpritePtr> sprites) { _difficultySprites = std::move(sprites); }

    // Binds the arrow and approve buttons.
    void Awake() override;

    static void Reflect(Engine::TypeBuilder<SelectCountryPanel>& t);

private:
    void UpdatePage();
    void ClearPages();

    std::string _selectedFont = "Bold";
    std::string _normalFont = "Regular";
    glm::vec4 _selectedColor{1.0f, 0.85f, 0.25f, 1.0f};
    glm::vec4 _normalColor{1.0f};
    Engine::Ref<Engine::GameObject> _mainPanel;
    Engine::Ref<Engine::Label> _pageText;
    Engine::Ref<Engine::GameObject> _approveButton;
    Engine::Ref<Engine::Button> _nextButton;
    Engine::Ref<Engine::Button> _previousButton;
    int _maxForPage = 5;
    Engine::TemplateRef _elementTemplate;
    Engine::Ref<Engine::RectTransform> _baseContent;
    std::vector<Engine::SpritePtr> _difficultySprites;

    std::vector<Engine::WeakRef<SelectCountryPanelElement>> _elements;
    Engine::WeakRef<SelectCountryPanelElement> _lastElement;
    std::vector<Engine::WeakRef<Engine::GameObject>> _contents;
    int _currentPage = 0;
    int _pages = 1;
    std::function<void()> _approveSelectionCallback;
};

}  // namespace TQ::UI
