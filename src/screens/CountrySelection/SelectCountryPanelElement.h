#pragma once
// One tile of the country selection: difficulty mark, flag and the country's localized name
// (looked up as "[name]" in "Country Localization", the bracketed key when the table lacks
// it, on the scene-independent host). A click on the tile's button reports its key.
#include <functional>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Font;
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

class SelectCountryPanelElement : public Engine::Component {
public:
    // Queries
    const std::string& Key() const { return _key; }
    Engine::Label* NameText() const { return _countryNameText.Get(); }

    // Changes
    void Initialize(const std::string& key) { _key = key; }
    void SetElementSelectedCallback(std::function<void(const std::string&)> callback) { _elementSelectedCallback = std::move(callback); }
    void UpdateParameters(Engine::SpritePtr difficulty, Engine::SpritePtr flag, const std::string& countryName);
    void UpdateState(const std::shared_ptr<Engine::Font>& font, const glm::vec4& color, bool underline);
    void Click();

    // Binds Click to the Button on the tile's object.
    void Awake() override;

    static void Reflect(Engine::TypeBuilder<SelectCountryPanelElement>& t);

private:
    Engine::Ref<Engine::Image> _difficultyImage;
    Engine::Ref<Engine::Image> _flagImage;
    Engine::Ref<Engine::Label> _countryNameText;
    std::string _key;
    std::function<void(const std::string&)> _elementSelectedCallback;
};

}  // namespace TQ::UI
