#pragma once
// Dresses the capital orblings: the authored cosmetic countries at start, then the face, flag
// and hat the player picks. A hat hangs on the first child of the orbling's visible part,
// which also holds the "Face".
#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/SpritePacker.h"
#include "gameplay/Services/SkinServices.h"
#include "presentation/Planet/OrblingHandler.h"
#include "world/Planet/IPlanetComponent.h"

namespace TQ::Gameplay::Planet {

class CountryHandler;

class OrblingAttributeHandler : public Engine::Object, public IPlanetComponentInit, public Services::IOrblingAttributeHandler {
public:
    static constexpr const char* HAT = "HAT";
    static constexpr const char* FACE = "Face";

    // One cosmetic entry: a country key with its hat template and face picture.
    struct CountryDress {
        std::string Name;
        Engine::TemplateRef Hat;
        std::shared_ptr<Engine::Sprite> FaceMaterial;
    };

    void Init(PlanetSystem& planet) override;

    void SetFaceToCapitalBall(const std::shared_ptr<Engine::Sprite>& face, const std::string& countryKey) override;
    void SetFlagToCapitalBall(const std::shared_ptr<Engine::Sprite>& flag, const std::string& countryKey) override;
    void SetHatToCapitalBall(const Engine::TemplateRef& hat, const std::string& countryKey) override;
    ChangedEvent& OnOrblingAttributeChanged() override { return _onChanged; }

    // Takes every "HAT" off the parent, then puts the template's copy on; null without one.
    Engine::GameObject* CreateHat(Engine::GameObject* parent, const Engine::TemplateRef& hat);
    // The first child of the capital orbling's visible part; null without one.
    Engine::GameObject* HatParent(const std::string& countryKey) const;

    void SetDresses(std::vector<CountryDress> dresses) { _generationPack = std::move(dresses); }

    static void Reflect(Engine::TypeBuilder<OrblingAttributeHandler>& t);

private:
    glm::vec3 _offset{0.0f};
    std::vector<CountryDress> _generationPack;
    Engine::SpritePacker _faceAtlas;  // the pack's faces, packed at Init
    OrblingHandler* _orblingHandler = nullptr;
    CountryHandler* _countryHandler = nullptr;
    const OrblingHandler::OrblingTable* _capitalBalls = nullptr;
    ChangedEvent _onChanged;
};

}  // namespace TQ::Gameplay::Planet
