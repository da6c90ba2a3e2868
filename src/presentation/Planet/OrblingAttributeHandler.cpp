/*
 * Puts hats, faces and flags on capital orblings, finding each ball by country key in the table
 * OrblingHandler keeps. Init dresses the balls named in the generation pack, so OrblingHandler
 * must have filled its table first; afterwards the three Set methods change one country at a time.
 * Hats and faces both hang under the part HatParent returns, while a flag is stored on the country
 * and repainted by OrblingHandler. Each Set method raises the changed event last, so listeners see
 * the finished ball.
 */
#include "presentation/Planet/OrblingAttributeHandler.h"

#include "engine/core/TypeReflection.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

void OrblingAttributeHandler::Init(PlanetSystem& planet) {
    planet.TryGetEntityComponent(_orblingHandler);
    planet.TryGetEntityComponent(_countryHandler);
    if (!_orblingHandler) return;
    // Points at the live table rather than a copy, so lookups made after Init see its current
    // balls.
    _capitalBalls = &_orblingHandler->CapitalOrblings();
    // The faces the pack dresses with share one texture, so they draw at once.
    std::vector<std::shared_ptr<Engine::Sprite>> faces;
    for (const auto& dress : _generationPack) faces.push_back(dress.FaceMaterial);
    // Packing comes before dressing because SetFaceToCapitalBall takes its sprites from
    // _faceAtlas.
    _faceAtlas = Engine::SpritePacker::Pack(faces);
    for (const auto& dress : _generationPack) {
        if (!_capitalBalls->count(dress.Name)) continue;
        if (dress.Hat) CreateHat(HatParent(dress.Name), dress.Hat);
        if (dress.FaceMaterial) SetFaceToCapitalBall(dress.FaceMaterial, dress.Name);
    }
}

Engine::GameObject* OrblingAttributeHandler::HatParent(const std::string& countryKey) const {
    if (!_capitalBalls) return nullptr;
    auto it = _capitalBalls->find(countryKey);
    if (it == _capitalBalls->end()) return nullptr;
    Engine::GameObject* visible = it->second->ChildObject.Get();
    if (!visible) visible = it->second->gameObject();
    return visible->Child(0);
}

Engine::GameObject* OrblingAttributeHandler::CreateHat(Engine::GameObject* parent, const Engine::TemplateRef& hat) {
    if (!parent) return nullptr;
    for (Engine::GameObject* child : parent->Children())
        if (child->Name() == HAT) parent->runtime().DestroyImmediate(child);
    // Old hats are already gone by this point, so an empty template takes the hat off and the
    // method returns null.
    auto source = hat.Get();
    if (!source) return nullptr;
    Engine::GameObject* made = parent->runtime().Instantiate(*source, parent);
    if (!made) return nullptr;
    // The template's own root placement is overridden: each hat sits at _offset, unrotated and at
    // scale 1 relative to its parent.
    made->transform().SetLocalPosition(_offset);
    made->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    made->transform().SetLocalScale(glm::vec3(1.0f));
    // The next CreateHat finds the hat to remove by this name.
    made->SetName(HAT);
    return made;
}

void OrblingAttributeHandler::SetFaceToCapitalBall(const std::shared_ptr<Engine::Sprite>& face, const std::string& countryKey) {
    Engine::GameObject* anchor = HatParent(countryKey);
    Engine::GameObject* faceObject = anchor ? anchor->FindChild(FACE) : nullptr;
    if (!faceObject) return;
    // A face is a mesh with the picture as its texture, or a sprite.
    if (auto* sprite = faceObject->GetComponent<Engine::SpriteRenderer>()) sprite->SetSprite(_faceAtlas.Find(face));
    else if (faceObject->GetComponent<Engine::MeshRenderer>()) OrblingHandler::RepaintRendererFlag(faceObject->GetComponent<Engine::MeshRenderer>(), face);
    else return;
    // at() cannot throw here, since a non-null anchor means HatParent found this key in the table.
    _onChanged.Invoke(_capitalBalls->at(countryKey), countryKey);
}

// The country's flag changes first because RepaintOrblings reads it back from the country. The
// repaint covers the region balls as well as the capital; the event is raised only when a capital
// ball exists.
void OrblingAttributeHandler::SetFlagToCapitalBall(const std::shared_ptr<Engine::Sprite>& flag, const std::string& countryKey) {
    if (!_countryHandler || !_orblingHandler) return;
    _countryHandler->ChangeCountryFlag(countryKey, flag);
    if (auto country = _countryHandler->GetCountry(countryKey)) _orblingHandler->RepaintOrblings(*country);
    if (auto* ball = _orblingHandler->GetCapitalBallTransform(countryKey)) _onChanged.Invoke(ball, countryKey);
}

void OrblingAttributeHandler::SetHatToCapitalBall(const Engine::TemplateRef& hat, const std::string& countryKey) {
    auto* ball = _orblingHandler ? _orblingHandler->GetCapitalBallTransform(countryKey) : nullptr;
    if (!ball) return;
    CreateHat(HatParent(countryKey), hat);
    _onChanged.Invoke(ball, countryKey);
}

void OrblingAttributeHandler::Reflect(Engine::TypeBuilder<OrblingAttributeHandler>& t) {
    t.Custom([](OrblingAttributeHandler& h, const Engine::Json& j) {
        // An offset that is not an array of exactly three leaves the current value in place.
        if (auto it = j.find("_offset"); it != j.end() && it->is_array() && it->size() == 3)
            h._offset = glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
        auto it = j.find("_generationPack");
        // Data without a pack keeps the dresses already set; an array, even an empty one, replaces
        // them.
        if (it == j.end() || !it->is_array()) return;
        h._generationPack.clear();
        for (const auto& e : *it) {
            CountryDress d;
            d.Name = e.value("Name", std::string());
            if (e.contains("Hat") && e["Hat"].is_string()) d.Hat.path = e["Hat"].get<std::string>();
            if (e.contains("FaceMaterial") && e["FaceMaterial"].is_string()) d.FaceMaterial = Engine::Sprite::Find(e["FaceMaterial"].get<std::string>());
            h._generationPack.push_back(std::move(d));
        }
    });
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::OrblingAttributeHandler, "TQ.Gameplay.Planet.OrblingAttributeHandler",
            TQ::Gameplay::Planet::IPlanetComponentInit);
