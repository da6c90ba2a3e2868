/*
 * Registers the cut-scene base type and converts its camera offset to and from JSON, the vector as
 * an array of three numbers.
 */
#include "presentation/Cutscenes/Cutscene.h"

#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Cutscenes {

ENGINE_TYPE(Cutscene, "TQ.Gameplay.Cutscenes.Cutscene", Engine::Component);

void from_json(const Engine::Json& j, CutsceneCameraOffset& offset) {
    // A missing key, or a vector array of another length, leaves that field as the caller had it.
    if (auto it = j.find("Curve"); it != j.end()) offset.Curve = it->get<Engine::AnimationCurve>();
    if (auto it = j.find("Vectors"); it != j.end() && it->is_array() && it->size() == 3)
        offset.Vectors = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

void to_json(Engine::Json& j, const CutsceneCameraOffset& offset) {
    j = Engine::Json{{"Curve", offset.Curve}, {"Vectors", {offset.Vectors.x, offset.Vectors.y, offset.Vectors.z}}};
}

void Cutscene::Reflect(Engine::TypeBuilder<Cutscene>& t) { t.Field("Name", &Cutscene::Name); }

}  // namespace TQ::Gameplay::Cutscenes
