/*
 * Turns an object according to where it lies relative to an origin and switches it on or off from
 * a list of flags. Update leads to Orient, which works on the world position and applies the
 * configured offset; ExecuteRotate is a separate path on the local position with a fixed offset.
 * Both get their look direction from DirectionOf.
 */
#include "framework/GlobalUtils/SphereObject.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Transform.h"
#include "framework/GlobalUtils/EulerAngles.h"

namespace {
// Lengths up to 0.00001 give the zero vector instead of a division by almost nothing; Orient tests
// for exactly that value.
glm::vec3 DirectionOf(const glm::vec3& p) {
    float length = glm::length(p);
    return length <= 0.00001f ? glm::vec3(0.0f) : p / length;
}
}  // namespace

void SphereObject::Update() {
    if (_playModeUpdate) Orient();
}

void SphereObject::Orient() {
    Engine::Transform& t = transform();
    glm::vec3 d = DirectionOf(t.Position());
    // Setting the look rotation afresh drops the offset of the previous frame, so it does not pile
    // up. At the origin there is no direction, and the offset goes onto the current rotation.
    if (d != glm::vec3(0.0f)) t.SetRotation(EulerAngles::LookRotation(-d));
    // With the defaults the added Euler offset is (1, 0, 0) x 90 = (90, 0, 0) degrees.
    t.SetRotation(EulerAngles::ToQuaternion(EulerAngles::FromQuaternion(t.Rotation()) + _rotation * static_cast<float>(_degr)));
}

void SphereObject::ExecuteRotate(bool inverse) {
    Engine::Transform& t = transform();
    glm::vec3 d = DirectionOf(t.LocalPosition());
    if (inverse) d = -d;
    t.SetLocalRotation(EulerAngles::LookRotation(d));
    glm::vec3 euler = EulerAngles::FromQuaternion(t.LocalRotation());
    // A fixed quarter turn; _rotation and _degr play no part here.
    euler.x -= 90.0f;
    t.SetLocalRotation(EulerAngles::ToQuaternion(euler));
}

void SphereObject::SetActive(int conditionIndex, bool active) {
    if (conditionIndex < 0 || conditionIndex >= static_cast<int>(ActiveConditions.size())) {
        Engine::Log::Error("Not enough conditions!");
        return;
    }
    // With flags {true, false}, setting index 1 to true shows the object; clearing either one
    // hides it again.
    ActiveConditions[static_cast<size_t>(conditionIndex)] = active;
    bool all = true;
    for (bool flag : ActiveConditions) all = all && flag;
    gameObject()->SetActive(all);
}

void SphereObject::Reflect(Engine::TypeBuilder<SphereObject>& t) {
    t.Field("ActiveConditions", &SphereObject::ActiveConditions)
        .Field("_playModeUpdate", &SphereObject::_playModeUpdate)
        .Field("_degr", &SphereObject::_degr)
        .Field("_currentCondition", &SphereObject::_currentCondition)
        .Field("ChildObject", &SphereObject::ChildObject)
        .Custom([](SphereObject& s, const Engine::Json& j) {
            // Read by hand: a missing key keeps the default silently, while anything but an array
            // of exactly three numbers is logged and also keeps it.
            auto it = j.find("_rotation");
            if (it == j.end()) return;
            if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number())
                s._rotation = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
            else
                Engine::Log::Error("Field _rotation could not be read: {}", it->dump());
        });
}

ENGINE_TYPE(SphereObject, "SphereObject", Engine::Component);
