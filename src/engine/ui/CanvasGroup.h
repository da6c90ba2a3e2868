#pragma once
// Alpha and interaction switches for a sub-tree. Values flow down: the drawn alpha is the
// product of the groups above, and a widget is interactable (or hit by pointers) only
// when every group above allows it, up to and including a group that ignores its parents.
#include "engine/scene/Component.h"

namespace Engine {

class CanvasGroup : public Component {
public:
    CanvasGroup() = default;

    float Alpha() const { return _alpha; }
    bool Interactable() const { return _interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }

    // What the groups above (and on) an object allow.
    static float AlphaOf(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool RaycastsAt(const GameObject& object);

    void SetAlpha(float a);
    void SetInteractable(bool on) { _interactable = on; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

    void OnDestroy() override;
    static void Reflect(TypeBuilder<CanvasGroup>& t);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace Engine
