#pragma once
// Which curve set drives the camera, and the curve sets themselves.
#include <memory>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/TypeRegistry.h"
#include "presentation/CameraSystem/ICameraComponent.h"

namespace TQ::Gameplay::CameraSystem {

enum class CameraParameterType { CLASSIC = 0, SHOP = 1, COUNTRY_SELECT = 2, CUTSCENE = 3, PLANNING = 4 };

// Five curves over the zoom; a data asset.
class CameraCurveParameters : public Engine::Object {
public:
    Engine::AnimationCurve YPositionCurve;
    Engine::AnimationCurve XRotationCurve;
    Engine::AnimationCurve FOVCurve;
    Engine::AnimationCurve OrthoSizeCurve;
    Engine::AnimationCurve YRotationOffsetCurve;

    static void Reflect(Engine::TypeBuilder<CameraCurveParameters>& t);
};

class CameraParameters : public Engine::Object, public virtual ICameraComponent {
public:
    CameraParameterType Type() const { return _cameraType; }
    // The set at the live type's index; fails when the list has no entry there.
    const CameraCurveParameters& CameraCurve() const;
    void SetParameters(CameraParameterType type) { _cameraType = type; }
    void SetCurves(std::vector<std::shared_ptr<CameraCurveParameters>> curves) { _cameraCurves = std::move(curves); }

    static void Reflect(Engine::TypeBuilder<CameraParameters>& t);

private:
    CameraParameterType _cameraType = CameraParameterType::CLASSIC;
    std::vector<std::shared_ptr<CameraCurveParameters>> _cameraCurves;
};

}  // namespace TQ::Gameplay::CameraSystem
