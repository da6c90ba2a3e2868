/*
 * Keeps a keyed set of template-made elements in step with a list of inspection entries.
 * UpdateData first creates or refreshes an element per entry, then removes the elements whose key
 * has left the list. A click goes from the Button to InspectionElement::Click, then to the
 * element's OnClicked, which the panel forwards to its own OnClicked with the key.
 */
#include "screens/Survey/SurveyStripPanel.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace TQ::UI {

float InspectionElement::Fill() const {
    auto* image = _fillImage.Get();
    return image ? image->FillAmount() : 0.0f;
}

void InspectionElement::Awake() {
    Engine::WeakRef<InspectionElement> self(this);
    if (auto* button = GetComponent<Engine::Button>())
        button->onClick += [self] {
            if (auto* e = self.Get()) e->Click();
        };
}

void InspectionElement::UpdateValue(float value, const std::string& key) {
    // The key is stored with the value because Click reports whatever key the last update left
    // here.
    _key = key;
    if (auto* image = _fillImage.Get()) image->SetFillAmount(value);
}

void InspectionElement::Click() {
    // A copy: a listener may end the inspection and so this element.
    const std::string key = _key;
    OnClicked.Invoke(key);
}

InspectionElement* CurrentInspectionsPanel::Element(const std::string& key) const {
    auto it = _elements.find(key);
    return it == _elements.end() ? nullptr : it->second.Get();
}

void CurrentInspectionsPanel::UpdateData(const std::vector<InpectionUIData>& data) {
    auto source = _elementTemplate.Get();
    auto* content = _content.Get();
    for (const auto& entry : data) {
        // Null for an unknown key and also for a stored element that has since died, so both cases
        // get a new instance. A key listed twice finds the element made for its first entry, and
        // the later value wins.
        InspectionElement* element = Element(entry.Key);
        if (!element && source && content) {
            Engine::GameObject* object = runtime().Instantiate(*source, content->gameObject());
            element = object ? object->GetComponent<InspectionElement>() : nullptr;
            if (!element) continue;
            Engine::WeakRef<CurrentInspectionsPanel> self(this);
            element->OnClicked += [self](const std::string& key) {
                if (auto* strip = self.Get()) strip->OnClicked.Invoke(key);
            };
            _elements[entry.Key] = element;
        }
        if (element) element->UpdateValue(entry.Value, entry.Key);
    }
    // Drops entries that are no longer listed or whose element is gone. With elements A and B and
    // a list of B and C, C was added above and A goes here. The iterator comes from erase because
    // the erased one is invalid.
    for (auto it = _elements.begin(); it != _elements.end();) {
        const bool listed = std::any_of(data.begin(), data.end(), [&](const InpectionUIData& d) { return d.Key == it->first; });
        if (listed && it->second.Get()) {
            ++it;
            continue;
        }
        if (auto* element = it->second.Get()) runtime().DestroyImmediate(element->gameObject());
        it = _elements.erase(it);
    }
}

void InspectionElement::Reflect(Engine::TypeBuilder<InspectionElement>& t) { t.Field("_fillImage", &InspectionElement::_fillImage); }

void CurrentInspectionsPanel::Reflect(Engine::TypeBuilder<CurrentInspectionsPanel>& t) {
    t.Field("_elementTemplate", &CurrentInspectionsPanel::_elementTemplate).Field("_content", &CurrentInspectionsPanel::_content);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::InspectionElement, "TQ.UI.InspectionElement", Engine::Component);
ENGINE_TYPE(TQ::UI::CurrentInspectionsPanel, "TQ.UI.CurrentInspectionsPanel", Engine::Component, TQ::UI::IUIElementType);
