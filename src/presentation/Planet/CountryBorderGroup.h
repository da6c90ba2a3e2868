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
#include "presentation/Planet/PlanetMeshLODGroup.h"
#include "presentation/Subload/ISubloadObject.h"

namespace TQ::Gameplay::Planet {

class CountryBorderGroup : public PlanetMeshLODGroup, public ICountryBorder, public ISubloadObject {
public:
    std::string COUNTRY_KEY;
    std::string REGION_KEY;
    std::vector<Engine::MeshRenderer*> Renderers;
    // (region key, shown), raised only on a change of state.
    Engine::Event<const std::string&, bool> OnActiveChanged;

    // The group of a border the world hands out; null for another kind of border.
    static CountryBorderGroup* Of(ICountryBorder* border) { return dynamic_cast<CountryBorderGroup*>(border); }

    const std::string& Key() const override { return REGION_KEY; }
    const std::string& CountryKey() const override { return COUNTRY_KEY; }
    Engine::GameObject* Object() const override { return gameObject(); }
    bool Shown() const override { return _active; }
    Engine::Event<const std::string&, bool>& ActiveChanged() override { return OnActiveChanged; }

    // Enables or disables every renderer; announces and stores the state when it changes.
    void SetActive(bool active) override;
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
