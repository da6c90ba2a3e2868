#pragma once
// A plain country choice: a bar with a title, the name and flag of the country tapped on
// the planet and an approve button that shows once a country is selected. It has no tiles;
// the planet is the list. Hidden at the start and after approval; the filled list shows it.
// Texts follow the locale: the hint is a key of "Text Localization", the country's name is
// looked up as "[name]" in "Country Localization" (the plain name when the table lacks it),
// both again on a locale change; the look-up completes on the next frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gameplay/Services/ScreensServices.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

class CountryChoiceBar : public Engine::Component, public TQ::Gameplay::Services::ISelectCountryPanel {
public:
    // Queries
    // The key highlighted last; empty before any selection.
    const std::string& SelectedKey() const { return _selectedKey; }
    size_t CountriesCount() const { return _countries.size(); }

    // Changes
    void GeneratePanels(const std::vector<UICountryData>& countries) override;
    void SetElementSelectedCallback(std::function<void(const std::string&)> callback) override;
    void SetApproveCallback(std::function<void()> callback) override;
    void SelectElementByKey(const std::string& key) override;
    void ActivateButton() override;
    // What the approve button does: hides the bar, then approves.
    void Approve();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder<CountryChoiceBar>& t);

private:
    const UICountryData* Find(const std::string& key) const;
    // Looks the shown name (or the hint) up again and writes it when the answer comes.
    void ShowName();

    Engine::Ref<Engine::Label> _countryName;
    Engine::Ref<Engine::Image> _flag;
    Engine::Ref<Engine::Button> _approveButton;
    std::string _hint = "[TapACountry]";
    std::vector<UICountryData> _countries;
    std::string _selectedKey;
    // No tile calls it: the bar has no tiles.
    std::function<void(const std::string&)> _elementSelected;
    std::function<void()> _approve;
    Engine::ListenerId _localeListener = 0;
    Engine::SequenceId _nameLookUp = 0;
};

}  // namespace TQ::UI
