#pragma once
// Makes the orblings once when the planet starts: one small orbling on every region, showing
// the owner's flag, and one capital orbling per country on its capital region. It keeps them
// in two tables (by region key and by country key), repaints and moves them when territory
// changes, and switches their four visibility conditions for the other components.
#include <map>
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "gameplay/Services/PresentationServices.h"
#include "world/Countries/ICountry.h"
#include "world/Planet/IPlanetComponent.h"

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace TQ::Gameplay::Planet {

class OrblingHandler : public Engine::Object,
                       public IPlanetComponentInit,
                       public IChunkHandle,
                       public Services::IOrblingHandler {
public:
    using OrblingTable = std::map<std::string, SphereObject*>;
    static constexpr const char* CapitalSuffix = "_CAPITAL";

    void Init(PlanetSystem& planet) override;

    const OrblingTable& CapitalOrblings() const { return _capitalOrblings; }
    const OrblingTable& SmallOrblings() const { return _smallOrblings; }
    // The region's small orbling; null for a key without one.
    SphereObject* GetRegionBallTransform(const std::string& key) override;
    // Null for a country without a capital orbling.
    SphereObject* GetCapitalBallTransform(const std::string& key) const;
    // The small orbling's sprite renderer by region key, the capital's mesh renderer by
    // country key + "_CAPITAL".
    Engine::Component* BallRenderer(const std::string& key) const;

    void SetActiveBall(const std::string& key, Services::BallActiveCondition condition, bool active) override;
    void SetActiveBalls(Services::BallActiveCondition condition, bool active) override;
    void RepaintOrblings(const ICountry& country);

    GeneratedEvent& OnRegionObjectGenerated() override { return _onGenerated; }
    ReplacedEvent& OnRegionObjectReplaced() override { return _onReplaced; }

    // Authoring and tests.
    void SetEnabled(bool on) { _enabled = on; }
    void SetTemplates(Engine::TemplateRef capital, Engine::TemplateRef small) {
        _capitalTemplate = std::move(capital);
        _smallTemplate = std::move(small);
    }
    void SetBallMaterial(std::shared_ptr<Engine::Material> material) { _ballMaterial = std::move(material); }
    void SetScaleMultiplier(float scale) { _scaleMultiplier = scale; }

    // Nothing for a null renderer; a mesh renderer gets the flag as "_MainTex" of its own
    // material, a sprite renderer the flag as its sprite.
    static void RepaintRendererFlag(Engine::Component* renderer, const std::shared_ptr<Engine::Sprite>& flag);

    static void Reflect(Engine::TypeBuilder<OrblingHandler>& t);

private:
    SphereObject* CreateOrbling(const Engine::TemplateRef& source, const std::string& name, const glm::vec3& position);
    void RegionStatusChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);
    void RegionTerritoryChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);

    bool _enabled = true;
    Engine::TemplateRef _capitalTemplate;
    Engine::TemplateRef _smallTemplate;
    std::shared_ptr<Engine::Material> _ballMaterial;
    float _scaleMultiplier = 1.0f;
    Engine::GameObject* _ballsParent = nullptr;
    OrblingTable _capitalOrblings;
    OrblingTable _smallOrblings;
    std::map<std::string, Engine::Component*> _ballsRenderers;
    GeneratedEvent _onGenerated;
    ReplacedEvent _onReplaced;
};

}  // namespace TQ::Gameplay::Planet
