#pragma once
// How a currency looks: name, sprites for one coin and for small, medium and big
// heaps, and the index of its sprite in the inline text sprite sheet. One asset
// per currency, all in the folder "GameResources". Sprites are resource paths.
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "framework/Economy/Currency/ResourceType.h"

namespace TQ::Gameplay::Currency {

class Resource : public Engine::Object {
public:
    // The asset of a currency, or null when there is none. The assets load once, into the
    // engine's asset cache (which forgets them when the asset root changes).
    static std::shared_ptr<Resource> GetResource(ResourceType type);

    ResourceType GetResourceType() const { return resourceType; }
    const std::string& DisplayName() const { return displayName; }
    const std::string& SingleSprite() const { return singleSprite; }
    const std::string& SmallSprite() const { return smallSprite; }
    const std::string& MediumSprite() const { return mediumSprite; }
    const std::string& BigSprite() const { return bigSprite; }
    int GlyphIndex() const { return glyphIndex; }
    // Inline sprite tag for labels: "<sprite=2>".
    std::string Icon() const;

    static void Reflect(Engine::TypeBuilder<Resource>& t);

private:
    ResourceType resourceType = ResourceType::Soft;
    std::string displayName;
    std::string singleSprite;
    std::string smallSprite;
    std::string mediumSprite;
    std::string bigSprite;
    int glyphIndex = 0;
};

}  // namespace TQ::Gameplay::Currency
