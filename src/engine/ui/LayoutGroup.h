#pragma once
// Places the children of its object in a row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup): padding, spacing, child alignment, and optionally controls the
// children's sizes (their preferred sizes, with the spare room shared by flexible sizes,
// or by all children when force-expand is on). Children with LayoutElement.ignoreLayout,
// and inactive children, are skipped. The group offers its own min/preferred/flexible
// sizes to fitters and to the groups around it.
#include "engine/scene/Component.h"
#include "engine/ui/LayoutElement.h"

namespace Engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};
void to_json(Json& j, const RectOffset& r);
void from_json(const Json& j, RectOffset& r);

// Where the children sit inside the group's rect when they do not fill it.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class LayoutGroup : public Component, public ILayoutSource {
public:
    const RectOffset& Padding() const { return _padding; }
    float Spacing() const { return _spacing; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    bool ChildControlSize(int axis) const { return axis == 0 ? _childControlWidth : _childControlHeight; }
    bool ChildForceExpand(int axis) const { return axis == 0 ? _childForceExpandWidth : _childForceExpandHeight; }

    void SetPadding(const RectOffset& p) { _padding = p; }
    void SetSpacing(float s) { _spacing = s; }
    void SetChildAlignment(TextAnchor a) { _childAlignment = a; }
    void SetChildControlSize(int axis, bool on) { (axis == 0 ? _childControlWidth : _childControlHeight) = on; }
    void SetChildForceExpand(int axis, bool on) { (axis == 0 ? _childForceExpandWidth : _childForceExpandHeight) = on; }

    void CalculateLayoutInput(int axis) override;
    float MinSize(int axis) const override { return _total[axis].min; }
    float PreferredSize(int axis) const override { return _total[axis].preferred; }
    float FlexibleSize(int axis) const override { return _total[axis].flexible; }
    // Sets the children's anchors, positions and (when controlled) sizes along an axis;
    // the group's own rect along that axis must be final.
    void SetLayout(int axis);

    void OnDestroy() override;
    static void Reflect(TypeBuilder<LayoutGroup>& t);

protected:
    // 0 for a row, 1 for a column.
    virtual int MainAxis() const = 0;

    RectOffset _padding;
    float _spacing = 0;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;

private:
    LayoutSizes _total[2];
};

class HorizontalLayoutGroup : public LayoutGroup {
protected:
    int MainAxis() const override { return 0; }
};

class VerticalLayoutGroup : public LayoutGroup {
protected:
    int MainAxis() const override { return 1; }
};

}  // namespace Engine
