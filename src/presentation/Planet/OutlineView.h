#pragma once
// Sizes the outline strips by the camera's field of view, shows each kind in its zoom bands
// and, when asked to, paints the region strips of the active selection filters red.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "presentation/Planet/OutlineHandler.h"
#include "world/Planet/IPlanetComponent.h"
#include "world/Planet/SelectionFilter.h"

class SystemHandler;

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine

namespace TQ::Gameplay::Planet {

class OutlineView : public Engine::Object, public IPlanetComponentInit, public IPlanetComponentUpdate {
public:
    void Init(PlanetSystem& planet) override;
    void Update(float delta, PlanetSystem& planet) override;

    void CameraStateChanged(const std::string& stateName);
    void FiltersChanged(const SelectionFilter::FilterList& filters);

    // Authoring and tests.
    void SetCamera(Engine::Camera* camera) { _camera = camera; }
    void SetHasFilteredOutline(bool on) { _hasFilteredOutline = on; }
    void SetLodLevels(std::vector<std::string> country, std::vector<std::string> region) {
        _countryLODLevels = std::move(country);
        _regionLODLevels = std::move(region);
    }

    static void Reflect(Engine::TypeBuilder<OutlineView>& t);

private:
    bool _hasFilteredOutline = true;
    std::vector<std::string> _countryLODLevels;
    std::vector<std::string> _regionLODLevels;
    float _countryWidth = 0.0005f;
    float _regionWidth = 0.0002f;
    float _fovMultiplier = 1.0f;
    float _scaleMultiplier = 0.00001f;
    SystemHandler* _systems = nullptr;
    Engine::WeakRef<Engine::GameObject> _outlineParent;
    Engine::Camera* _camera = nullptr;
    OutlineHandler* _handler = nullptr;
    // What the strips were last sized for: they are sized again only when either changes.
    float _sizedFov = -1.0f;
    std::uint64_t _sizedRevision = 0;
    const OutlineHandler::StripMap* _regionOutlines = nullptr;
    const OutlineHandler::StripMap* _countryOutlines = nullptr;
    // Every region strip's own colour, kept for the strips no filter lists.
    std::map<std::string, glm::vec4> _authoredColors;
};

}  // namespace TQ::Gameplay::Planet
