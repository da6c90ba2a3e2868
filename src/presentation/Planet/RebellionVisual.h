#pragma once
// Smoke over every region where a rebellion runs: one effect per region, from the first
// purchase to the end of the rebellion. It listens from the planet's start, before the
// rebellions boot, so rebellions restored after a restart show their effect too.
#include <map>
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "world/Planet/IPlanetComponent.h"

class ICountry;
class IRegion;

namespace Engine {
class GameObject;
}

namespace TQ::Gameplay::Planet {

class RebellionVisual : public Engine::Object, public IPlanetComponentInit {
public:
    void Init(PlanetSystem& planet) override;
    void RebellionStarted(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);
    void RebellionCompleted(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);

    // The effect standing on the region; null without one.
    Engine::GameObject* Effect(const std::string& regionKey) const;
    size_t EffectCount() const { return _rebellionsFX.size(); }
    // Tests: an effect built outside the asset folder.
    void SetRebellionFX(std::shared_ptr<const Engine::Template> effect) { _effect = std::move(effect); }

    static void Reflect(Engine::TypeBuilder<RebellionVisual>& t);

private:
    Engine::TemplateRef _rebellionFX;
    std::shared_ptr<const Engine::Template> _effect;
    float _scale = 0.2f;
    Engine::WeakRef<Engine::GameObject> _parent;
    std::map<std::string, Engine::WeakRef<Engine::GameObject>> _rebellionsFX;
};

}  // namespace TQ::Gameplay::Planet
