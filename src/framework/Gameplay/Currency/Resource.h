#pragma once
// How a currency looks: name, sprites for one coin and for small, medium and big
// heaps, and the index of its sprite in the inline text sprite sheet. One asset
// per currency, all in the folder "GameResources". Sprites are resource paths.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/Gameplay/Currency/ResourceType.h"

namespace TQ::Gameplay::Currency {

class Resource : public Engine::Object {
public:
    // The asset of a currency, or null when there is none (then searched again next time).
    static std::shared_ptr<Resource> GetResource(ResourceType type);
    // Forgets the loaded assets (after the asset root changed).
    static void ClearCache();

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

    static std::vector<std::shared_ptr<Resource>> resources;
    static std::map<ResourceType, std::shared_ptr<Resource>> getQueries;
};

}  // namespace TQ::Gameplay::Currency
