#pragma once
// Presses on the authored touch areas, reported as a press start and a classified end
// (Multi when two or more touches were seen during the press, else Direct within
// _touchDelta pixels, else Drag). A finger lifted after a Multi end belongs to the same
// gesture and ends as Multi too, until a press starts with at most one touch down.
// A lock silences pointer input, keys and axes at once.
#include <glm/vec2.hpp>

#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "framework/InputSystem/InputType.h"

class InputSystem : public Engine::Component {
public:
    // The known instance, else the first one on a switched-on object (then remembered).
    static InputSystem* Instance();

    bool IsPointerDown() const { return _pointerDown; }
    bool Lock() const { return _lock; }
    // Storing the flag always ends a press under way.
    void SetLock(bool value);
    int TouchCount() const;

    // False while the instance is locked.
    static bool GetKey(Engine::KeyCode key);
    // 0 while the instance is locked.
    static float GetAxis(std::string_view axisName);

    // Receivers of the touch areas.
    void PointerDown(const Engine::PointerEventData& e);
    void PointerUp(const Engine::PointerEventData& e);

    void Awake() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder<InputSystem>& t);

    Engine::Event<> OnPointerDown;
    Engine::Event<InputType> OnPointerUp;

private:
    std::vector<Engine::Ref<Engine::GameObject>> _controlTriggers;
    float _touchDelta = 20.0f;
    bool _pointerDown = false;
    bool _lock = false;
    int _touches = 0;
    bool _multiGesture = false;
    glm::vec2 _startPoint{0.0f};
    static inline Engine::WeakRef<InputSystem> _instance;
};
