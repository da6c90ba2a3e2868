#pragma once
// Sizes its own rect to what its content offers (a label's text, a layout group's
// children), per axis: unconstrained, the minimum or the preferred size.
#include "engine/scene/Component.h"

namespace Engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
public:
    ContentSizeFitter() = default;

    FitMode Fit(int axis) const { return axis == 0 ? _horizontalFit : _verticalFit; }
    void SetFit(int axis, FitMode m) { (axis == 0 ? _horizontalFit : _verticalFit) = m; }
    // Applies the fit along an axis (layout pass).
    void SetLayout(int axis);

    void OnDestroy() override;
    static void Reflect(TypeBuilder<ContentSizeFitter>& t);

private:
    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace Engine
