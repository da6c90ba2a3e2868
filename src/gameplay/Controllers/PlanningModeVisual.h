#pragma once
// The arc over the planet between the two planning slots: drawn from the attack-line
// template by swinging a pivot at the planet's centre from slot 0's region towards slot
// 1's, its height following the authored curve; redrawn at every change of the slots.
#include <memory>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Controllers/PlayerBattleHandler.h"

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

namespace TQ::Gameplay::Controllers {

class PlanningModeVisual : public Engine::Object, public IEntityComponentInit {
public:
    // Queries
    // The line drawn last; null while there is none.
    Engine::GameObject* CurrentLine() const { return _currentLine.Get(); }
    Engine::GameObject* Pivot() const { return _pivot.Get(); }

    // Changes
    void Initialize(EntitySystem& system) override;
    void SelectionChanged(const PlayerBattleHandler::Slots& slots);
    // Tests and authoring.
    void SetLine(Engine::TemplateRef line, float lineRange) {
        _lineTemplate = std::move(line);
        _lineRange = lineRange;
    }

    static void Reflect(Engine::TypeBuilder<PlanningModeVisual>& t);

private:
    float _lineRange = 5.0f;
    Engine::AnimationCurve _attackCurve;
    Engine::TemplateRef _lineTemplate;
    Engine::WeakRef<Engine::GameObject> _pivot;
    Engine::WeakRef<Engine::GameObject> _parent;
    Engine::WeakRef<Engine::GameObject> _currentLine;
    Engine::Runtime* _runtime = nullptr;
};

}  // namespace TQ::Gameplay::Controllers
