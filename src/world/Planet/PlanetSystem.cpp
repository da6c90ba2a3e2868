#include "world/Planet/PlanetSystem.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"

namespace TQ::Gameplay::Planet {

void PlanetSystem::Initialize(SystemHandler& handler) {
    BuildIndex();
    _systems = &handler;
    for (const auto& component : std::vector(_componentsList)) {
        if (!component) continue;
        if (auto* init = dynamic_cast<IPlanetComponentInit*>(component.get())) init->Init(*this);
        if (auto* update = dynamic_cast<IPlanetComponentUpdate*>(component.get()))
            if (_updateSet.insert(update).second) _updateComponents.push_back(update);
    }
}

void PlanetSystem::Update() {
    float delta = Engine::Time::DeltaTime();
    for (size_t i = 0; i < _updateComponents.size(); ++i) _updateComponents[i]->Update(delta, *this);
}

void PlanetSystem::OnDisable() {
    for (const auto& c : std::vector(_componentsList))
        if (auto* disable = dynamic_cast<IPlanetComponentDisable*>(c.get())) disable->Disable(*this);
}

void PlanetSystem::Validate() {
    for (const auto& c : std::vector(_componentsList))
        if (auto* v = dynamic_cast<IPlanetComponentValidate*>(c.get())) v->Validate(*this);
    Initialized = true;
}

void PlanetSystem::InvokeEditorEvent(const std::string& editorEvent) {
    for (const auto& c : std::vector(_componentsList))
        if (auto* e = dynamic_cast<IPlanetComponentEditor*>(c.get())) e->Event(*this, editorEvent);
}

void PlanetSystem::DrawGizmos() {
    for (const auto& c : std::vector(_componentsList))
        if (auto* g = dynamic_cast<IPlanetComponentGizmos*>(c.get())) g->DrawGizmos(*this);
}

void PlanetSystem::DestroyObject(Engine::GameObject* gameObject) {
    if (gameObject) runtime().Destroy(gameObject);
}

void PlanetSystem::DestroyObjects(const std::vector<Engine::GameObject*>& gameObjects) {
    for (auto* o : gameObjects) DestroyObject(o);
}

Engine::MeshFilter* PlanetSystem::Filter() {
    if (!_meshFilter && gameObject()) _meshFilter = gameObject()->GetComponent<Engine::MeshFilter>();
    return _meshFilter;
}

void PlanetSystem::Reflect(Engine::TypeBuilder<PlanetSystem>& t) {
    t.Field("_allowDuplication", &PlanetSystem::_allowDuplication).Custom([](PlanetSystem& host, const Engine::Json& fields) {
        ReadComponentsList(host, fields);
    });
}

}  // namespace TQ::Gameplay::Planet

using namespace TQ::Gameplay::Planet;
ENGINE_TYPE(IPlanetComponent, "TQ.Gameplay.Planet.IPlanetComponent");
ENGINE_TYPE(IPlanetComponentInit, "TQ.Gameplay.Planet.IPlanetComponentInit", IPlanetComponent);
ENGINE_TYPE(IPlanetComponentUpdate, "TQ.Gameplay.Planet.IPlanetComponentUpdate", IPlanetComponent);
ENGINE_TYPE(IPlanetComponentDisable, "TQ.Gameplay.Planet.IPlanetComponentDisable", IPlanetComponent);
ENGINE_TYPE(IChunkHandle, "TQ.Gameplay.Planet.IChunkHandle", IPlanetComponent);
ENGINE_TYPE(PlanetSystem, "TQ.Gameplay.Planet.PlanetSystem", Entity<>);
