/*
 * Keeps references to a tile's parts together with a copy of the record on show. The parts come
 * from a template through Reflect or from code through SetParts, and must be there before
 * UpdateData paints them. The tile holds no selection logic: it displays the record's flags and
 * passes presses on through OnClicked.
 */
#pragma once
// One tile of the skin shop: the skin's picture (a flag in its own frame), its price and the
// lock, advert, selected and unexplored marks; a press hands the tile's record back.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "screens/Skins/SkinItemData.h"

namespace TQ::UI {

class SkinShopPanelElement : public Engine::Component {
public:
    void UpdateData(const SkinItemData& data);
    // Changes the picture alone; the stored record, the price and the marks stay as they are.
    void SetImage(Gameplay::Services::SkinType type, const Engine::SpritePtr& sprite);
    void Click();
    // Until the first UpdateData this is a default record: an unopened face with an empty key.
    const SkinItemData& Data() const { return _itemData; }

    // Code-built tiles (a template sets the fields).
    struct Parts {
        // A part left null is skipped when the tile is painted.
        Engine::Image* foreground = nullptr;
        Engine::Image* outline = nullptr;
        Engine::Image* flag = nullptr;
        Engine::Label* cost = nullptr;
        Engine::GameObject* lock = nullptr;
        Engine::GameObject* selected = nullptr;
        Engine::GameObject* explore = nullptr;
        Engine::GameObject* advertise = nullptr;
    };
    // Overwrites all the part references, so one left out of parts is cleared, not kept.
    void SetParts(const Parts& parts);

    Engine::Image* ForegroundImage() const { return _foregroundImage.Get(); }
    Engine::Image* OutlineImage() const { return _outlineImage.Get(); }
    Engine::Image* FlagImage() const { return _flagImage.Get(); }
    Engine::Label* CostText() const { return _costText.Get(); }
    Engine::GameObject* LockImage() const { return _lockImage.Get(); }
    Engine::GameObject* SelectedImage() const { return _selectedImage.Get(); }
    Engine::GameObject* ExploreImage() const { return _exploreImage.Get(); }
    Engine::GameObject* AdvertiseImage() const { return _advertiseImage.Get(); }

    // SkinShopPanel subscribes to this in Initialize and forwards the record as OnElementSelected.
    Engine::Event<const SkinItemData&> OnClicked;

    void Awake() override;
    static void Reflect(Engine::TypeBuilder<SkinShopPanelElement>& t);

private:
    Engine::Ref<Engine::Image> _foregroundImage;
    Engine::Ref<Engine::Image> _outlineImage;
    Engine::Ref<Engine::Image> _flagImage;
    Engine::Ref<Engine::Label> _costText;
    Engine::Ref<Engine::GameObject> _lockImage;
    Engine::Ref<Engine::GameObject> _selectedImage;
    // On while the record's Explored flag is false.
    Engine::Ref<Engine::GameObject> _exploreImage;
    Engine::Ref<Engine::GameObject> _advertiseImage;
    SkinItemData _itemData;
};

}  // namespace TQ::UI
