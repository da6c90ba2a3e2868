#pragma once
// The on-screen log: a stack of at most _maxElements lines (the oldest goes first). Each
// line starts the show again: fade in from the opacity reached (one second for the whole
// way), hold for the line's time, fade out, then every line goes and the panel hides.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "engine/sequences/Sequence.h"
#include "engine/scene/SequenceRunner.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace TQ::UI {

class GameplayLogElement;

class GameplayLogPanel : public Engine::Component, public IUIElementType, public TQ::Gameplay::Services::IGameplayLogPanel {
public:
    // Queries
    int MaxElements() const { return _maxElements; }
    // The texts shown, oldest first.
    std::vector<std::string> Lines() const;

    // Changes
    void ShowLog(const std::string& text, float seconds) override;

    static void Reflect(Engine::TypeBuilder<GameplayLogPanel>& t);

private:
    Engine::Sequence ShowSequence(float seconds);
    void Clear();

    int _maxElements = 6;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::RectTransform> _content;
    Engine::TemplateRef _elementTemplate;
    std::vector<Engine::WeakRef<GameplayLogElement>> _elements;
    Engine::SequenceId _show = 0;
};

}  // namespace TQ::UI
