#pragma once
// The strip of running inspections: one element per inspected region, its fill the part of
// the countdown left. The element set mirrors the last list received; a tap on an element
// raises OnClicked with its region key.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/SurveyServices.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace TQ::UI {

class InspectionElement : public Engine::Component {
public:
    const std::string& Key() const { return _key; }
    float Fill() const;

    void UpdateValue(float value, const std::string& key);
    void Click();

    Engine::Event<const std::string&> OnClicked;

    // Binds Click to the Button on the element's object.
    void Awake() override;
    static void Reflect(Engine::TypeBuilder<InspectionElement>& t);

private:
    Engine::Ref<Engine::Image> _fillImage;
    std::string _key;
};

class CurrentInspectionsPanel : public Engine::Component, public IUIElementType {
public:
    using InpectionUIData = TQ::Gameplay::Services::InpectionUIData;

    // Queries
    InspectionElement* Element(const std::string& key) const;
    size_t Count() const { return _elements.size(); }

    // Changes
    void UpdateData(const std::vector<InpectionUIData>& data);

    Engine::Event<const std::string&> OnClicked;

    static void Reflect(Engine::TypeBuilder<CurrentInspectionsPanel>& t);

private:
    Engine::TemplateRef _elementTemplate;
    Engine::Ref<Engine::RectTransform> _content;
    std::map<std::string, Engine::WeakRef<InspectionElement>> _elements;
};

}  // namespace TQ::UI
