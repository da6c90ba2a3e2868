#pragma once
// The border object of one region: its detail-level meshes, owner and region keys, its
// renderers and a counted highlight. Shown state starts false.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sequences/Sequence.h"
#include "world/Presentation/PlanetMeshLODGroup.h"

namespace TQ::Gameplay::Planet {

class CountryBorderGroup : public PlanetMeshLODGroup {
public:
    std::string COUNTRY_KEY;
    std::string REGION_KEY;
    std::vector<Engine::MeshRenderer*> Renderers;
    // (region key, shown), raised only on a change of state.
    Engine::Event<const std::string&, bool> OnActiveChanged;

    const std::string& Key() const { return REGION_KEY; }
    bool Shown() const { return _active; }

    // Enables or disables every renderer; announces and stores the state when it changes.
    void SetActive(bool active);
    // Replaces the renderers (sub-loading hands over the ones it made).
    void SubloadInit(std::vector<Engine::MeshRenderer*> renderers) { Renderers = std::move(renderers); }

    // One more highlight request in this colour (the last colour wins).
    void AddOutline(const glm::vec4& color);
    // One request less; never below none.
    void RemoveOutline();
    int OutlineRequests() const { return _outlineState; }
    bool OutlinePending() const { return _outlineCreation; }

private:
    // Settles the requests of a frame into one outline change, a frame later.
    void QueueOutlineUpdate();
    Engine::Sequence UpdateOutline();
    void ApplyOutline();

    bool _active = false;
    glm::vec4 _outlineColor{1.0f};
    std::uint8_t _outlineState = 0;
    bool _outlineCreation = false;
};

}  // namespace TQ::Gameplay::Planet
