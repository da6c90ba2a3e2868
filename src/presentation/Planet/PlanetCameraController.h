#pragma once
// Flies the camera to every region the country registry selects, or to the selected
// country's capital while the player is still choosing, turned by an angle offset that
// depends on the camera band.
#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "gameplay/Services/PresentationServices.h"
#include "world/Countries/ICountry.h"
#include "world/Planet/IPlanetComponent.h"

namespace Engine {
class GameObject;
}
namespace TQ::Gameplay::CameraSystem {
class CameraStateHandlerComponent;
}  // namespace TQ::Gameplay::CameraSystem

namespace TQ::Gameplay::Planet {

struct SelectionOffset {
    bool OnlyNotExplored = false;
    std::string LOD;  // the camera band's name
    glm::vec3 AngleOffset{0.0f};
};

class PlanetCameraController : public Engine::Object, public IPlanetComponentInit, public Services::IPlanetCameraController {
public:
    void Init(PlanetSystem& planet) override;
    void PlanetRegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);

    void SetSelectionType(CountrySelectionType type) override { _type = type; }
    bool LockOffset() const override { return _lockOffset; }
    void SetLockOffset(bool locked) override { _lockOffset = locked; }
    void SetSkipOffset(bool skip) override { _skipOffset = skip; }

    // The point a flight to the target with the offset aims at, in the planet's space;
    // none for a zero target.
    std::optional<glm::vec3> AimPoint(const glm::vec3& target, const glm::vec3& offset);

    // Authoring and tests.
    void SetSelectionOffsets(std::vector<SelectionOffset> offsets) { _selectionOffsets = std::move(offsets); }
    void SetStateHandler(CameraSystem::CameraStateHandlerComponent* states) { _stateHandler = states; }
    void SetCameraAnimation(Services::ICameraAnimationComponent* animation) { _cameraAnimation = animation; }

    static void Reflect(Engine::TypeBuilder<PlanetCameraController>& t);

private:
    CountrySelectionType _type = CountrySelectionType::COUNTRY;
    std::vector<SelectionOffset> _selectionOffsets;
    Engine::GameObject* _cameraPoint = nullptr;
    Services::ICameraAnimationComponent* _cameraAnimation = nullptr;
    CameraSystem::CameraStateHandlerComponent* _stateHandler = nullptr;
    bool _lockOffset = false;
    bool _skipOffset = false;
};

}  // namespace TQ::Gameplay::Planet
