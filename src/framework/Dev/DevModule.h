#pragma once
// One page of the developer console: a window the console opens and closes, drawn by DrawUI.
#include <glm/vec2.hpp>

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/ImmediateGui.h"

namespace TQ::Gameplay::Dev {

class DevModule : public Engine::Object {
public:
    bool Show() const { return show; }
    // A new value is stored and announced through OnShown or OnHidden; the same value does nothing.
    void SetShow(bool value);

    virtual std::string Name() const = 0;
    virtual void DrawUI(Engine::ImmediateGui& gui) = 0;
    // Width and height of the module's window.
    virtual glm::ivec2 WindowSize() const { return {300, 400}; }
    virtual void OnShown() {}
    virtual void OnHidden() {}

    glm::vec2 ScrollPos{0.0f};

protected:
    bool show = false;
};

}  // namespace TQ::Gameplay::Dev
