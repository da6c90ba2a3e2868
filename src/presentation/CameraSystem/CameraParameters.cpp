/*
 * Uses the camera type as an index into a list of curve sets, which reflection fills from JSON.
 * List order is therefore part of the data: each position belongs to one enum value, and gaps have
 * to keep their place. A bad type or gap passes loading and fails only when CameraCurve is called.
 */
#include "presentation/CameraSystem/CameraParameters.h"

#include <stdexcept>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::CameraSystem {

const CameraCurveParameters& CameraParameters::CameraCurve() const {
    auto index = static_cast<size_t>(_cameraType);
    // A negative type becomes a huge size_t, so this one bound check catches it too.
    if (index >= _cameraCurves.size() || !_cameraCurves[index])
        throw std::out_of_range("No camera curves for camera type " + std::to_string(index));
    return *_cameraCurves[index];
}

void CameraCurveParameters::Reflect(Engine::TypeBuilder<CameraCurveParameters>& t) {
    t.Field("YPositionCurve", &CameraCurveParameters::YPositionCurve)
        .Field("XRotationCurve", &CameraCurveParameters::XRotationCurve)
        .Field("FOVCurve", &CameraCurveParameters::FOVCurve)
        .Field("OrthoSizeCurve", &CameraCurveParameters::OrthoSizeCurve)
        .Field("YRotationOffsetCurve", &CameraCurveParameters::YRotationOffsetCurve);
}

void CameraParameters::Reflect(Engine::TypeBuilder<CameraParameters>& t) {
    // "_cameraType" is the number; "_cameraCurves" lists curve asset paths, one per type.
    t.Custom([](CameraParameters& p, const Engine::Json& j) {
        // A missing or non-integer value leaves the type as it was.
        if (auto it = j.find("_cameraType"); it != j.end() && it->is_number_integer())
            p._cameraType = static_cast<CameraParameterType>(it->get<int>());
        if (auto it = j.find("_cameraCurves"); it != j.end() && it->is_array()) {
            // A list in the data replaces the old one whole; without a list the old sets stay.
            p._cameraCurves.clear();
            for (const auto& entry : *it) {
                if (entry.is_string()) {
                    p._cameraCurves.push_back(Engine::Assets::Load<CameraCurveParameters>(entry.get<std::string>()));
                } else if (entry.is_object()) {  // a set written in place
                    auto curves = std::make_shared<CameraCurveParameters>();
                    // Reads the same field names that CameraCurveParameters::Reflect declares.
                    Engine::TypeRegistry::Instance().ReadFields(*curves, entry);
                    p._cameraCurves.push_back(curves);
                } else {
                    // The null holds the position: in [path, null, path] type 2 still finds its
                    // own set, and type 1 throws.
                    p._cameraCurves.push_back(nullptr);
                }
            }
        }
    });
}

}  // namespace TQ::Gameplay::CameraSystem

using namespace TQ::Gameplay::CameraSystem;
ENGINE_TYPE(CameraCurveParameters, "TQ.Gameplay.CameraSystem.CameraCurveParameters");
ENGINE_TYPE(CameraParameters, "TQ.Gameplay.CameraSystem.CameraParameters", ICameraComponent);
