#pragma once
// Sizes a widget offers to the layout groups and fitters around it (units; -1 = no say).
// ILayoutSource is implemented by images (sprite size), labels (text size) and layout
// groups (their children); a LayoutElement component overrides them (higher priority).
#include "engine/scene/Component.h"

namespace Engine {

class RectTransform;

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

class ILayoutSource {
public:
    virtual ~ILayoutSource() = default;
    // Called bottom-up per axis (0 horizontal, 1 vertical) before the values are read.
    virtual void CalculateLayoutInput(int /*axis*/) {}
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int axis) const = 0;
    virtual int LayoutPriority() const { return 0; }
};

class LayoutElement : public Component, public ILayoutSource {
public:
    LayoutElement() = default;

    bool IgnoreLayout() const { return _ignoreLayout; }
    float MinSize(int axis) const override { return axis == 0 ? _minWidth : _minHeight; }
    float PreferredSize(int axis) const override { return axis == 0 ? _preferredWidth : _preferredHeight; }
    float FlexibleSize(int axis) const override { return axis == 0 ? _flexibleWidth : _flexibleHeight; }
    int LayoutPriority() const override { return 1; }

    void SetIgnoreLayout(bool on) { _ignoreLayout = on; }
    void SetMinSize(int axis, float v) { (axis == 0 ? _minWidth : _minHeight) = v; }
    void SetPreferredSize(int axis, float v) { (axis == 0 ? _preferredWidth : _preferredHeight) = v; }
    void SetFlexibleSize(int axis, float v) { (axis == 0 ? _flexibleWidth : _flexibleHeight) = v; }

    // An object's sizes along an axis, from its enabled sources: per value the highest
    // priority that has a say wins (the larger value among equals); no say gives 0.
    // The preferred size is at least the minimum.
    static LayoutSizes Of(const GameObject& object, int axis);
    static LayoutSizes Of(const RectTransform& rect, int axis);

    void OnDestroy() override;
    static void Reflect(TypeBuilder<LayoutElement>& t);

private:
    bool _ignoreLayout = false;
    float _minWidth = -1, _minHeight = -1;
    float _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
};

}  // namespace Engine
