#pragma once
// A sprite (or a plain rectangle without one) stretched over the rect, tinted by the
// colour. Filled images show FillAmount (clamped to 0..1) of the sprite, horizontally,
// vertically or as a clockwise/anticlockwise radial sweep from the top.
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Sprite.h"

namespace Engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic, public ILayoutSource {
public:
    Image() = default;

    const SpritePtr& GetSprite() const { return _sprite; }
    // The sprite drawn now: a selectable's state sprite when it set one, else the sprite.
    const SpritePtr& ActiveSprite() const { return _overrideSprite ? _overrideSprite : _sprite; }
    ImageType Type() const { return _type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: ignored (starts at the top).
    int FillOrigin() const { return _fillOrigin; }
    bool FillClockwise() const { return _fillClockwise; }
    float FillAmount() const { return _fillAmount; }
    bool PreserveAspect() const { return _preserveAspect; }

    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
    void SetOverrideSprite(SpritePtr sprite) { _overrideSprite = std::move(sprite); }
    void SetType(ImageType t) { _type = t; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    void SetFillOrigin(int o) { _fillOrigin = o; }
    void SetFillClockwise(bool on) { _fillClockwise = on; }
    void SetFillAmount(float amount);
    void SetPreserveAspect(bool on) { _preserveAspect = on; }
    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();

    void Populate(UIDrawContext& ctx) const override;
    float MinSize(int) const override { return 0; }
    float PreferredSize(int axis) const override;
    float FlexibleSize(int) const override { return -1; }

    static void Reflect(TypeBuilder<Image>& t);

private:
    SpritePtr _sprite;
    SpritePtr _overrideSprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
};

}  // namespace Engine
