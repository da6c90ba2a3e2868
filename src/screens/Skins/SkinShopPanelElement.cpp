/*
 * Paints a skin record onto the tile's parts and reports presses. UpdateData stores a copy of the
 * record, then sets the picture and price and works out from the record's flags which marks show.
 * Click sends that stored copy, so a press reports the record last painted. A missing part is
 * skipped.
 */
#include "screens/Skins/SkinShopPanelElement.h"

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"

namespace TQ::UI {

namespace {

// Pictures are held as components and marks as game objects, hence the two overloads.
void Show(Engine::Component* part, bool on) {
    if (part) part->gameObject()->SetActive(on);
}
void Show(Engine::GameObject* part, bool on) {
    if (part) part->SetActive(on);
}

}  // namespace

void SkinShopPanelElement::Awake() {
    Engine::WeakRef<SkinShopPanelElement> self(this);
    // The button is looked up on the tile's own object; without one, OnClicked is raised by direct
    // calls to Click().
    if (auto* button = GetComponent<Engine::Button>())
        button->onClick += [self] {
            if (auto* tile = self.Get()) tile->Click();
        };
}

void SkinShopPanelElement::SetParts(const Parts& parts) {
    _foregroundImage = parts.foreground;
    _outlineImage = parts.outline;
    _flagImage = parts.flag;
    _costText = parts.cost;
    _lockImage = parts.lock;
    _selectedImage = parts.selected;
    _exploreImage = parts.explore;
    _advertiseImage = parts.advertise;
}

// A flag uses its own image and hides the foreground, but keeps the outline. A face shows
// foreground and outline, a hat the foreground alone.
void SkinShopPanelElement::SetImage(Gameplay::Services::SkinType type, const Engine::SpritePtr& sprite) {
    using Gameplay::Services::SkinType;
    const bool flag = type == SkinType::Flag;
    Engine::Image* target = flag ? _flagImage.Get() : _foregroundImage.Get();
    if (target) target->SetSprite(sprite);
    Show(_foregroundImage.Get(), !flag);
    Show(_outlineImage.Get(), type != SkinType::Hat);
    Show(_flagImage.Get(), flag);
}

void SkinShopPanelElement::UpdateData(const SkinItemData& data) {
    _itemData = data;
    SetImage(data.Type, data.ItemSprite);
    if (auto* cost = _costText.Get()) cost->SetText(Engine::Format::Apply("{0}<sprite={1}>", data.Cost, data.GlyphIndex));
    // Lock and advert mark exclude each other: an opened skin has neither, and an unopened one
    // shows the advert mark in place of the lock if PerAdvert is set.
    Show(_lockImage.Get(), !data.Opened && !data.PerAdvert);
    Show(_advertiseImage.Get(), data.PerAdvert && !data.Opened);
    Show(_selectedImage.Get(), data.Selected);
    Show(_exploreImage.Get(), !data.Explored);
}

// Listeners get a reference to the tile's own record, which the next UpdateData overwrites; one
// that keeps it needs a copy.
void SkinShopPanelElement::Click() { OnClicked.Invoke(_itemData); }

void SkinShopPanelElement::Reflect(Engine::TypeBuilder<SkinShopPanelElement>& t) {
    t.Field("_foregroundImage", &SkinShopPanelElement::_foregroundImage)
        .Field("_outlineImage", &SkinShopPanelElement::_outlineImage)
        .Field("_flagImage", &SkinShopPanelElement::_flagImage)
        .Field("_costText", &SkinShopPanelElement::_costText)
        .Field("_lockImage", &SkinShopPanelElement::_lockImage)
        .Field("_selectedImage", &SkinShopPanelElement::_selectedImage)
        .Field("_exploreImage", &SkinShopPanelElement::_exploreImage)
        .Field("_advertiseImage", &SkinShopPanelElement::_advertiseImage);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::SkinShopPanelElement, "TQ.UI.SkinShopPanelElement");
