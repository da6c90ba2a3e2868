/*
 * Finds currency assets on demand through two static caches: a list of everything loaded from the
 * folder, and a map from currency to the asset already found. A lookup tries the map, then the
 * list, and records only hits in the map, so callers share the same asset objects.
 */
#include "framework/Gameplay/Currency/Resource.h"

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Currency {

ENGINE_TYPE(Resource, "TQ.Gameplay.Currency.Resource");

std::vector<std::shared_ptr<Resource>> Resource::resources;
std::map<ResourceType, std::shared_ptr<Resource>> Resource::getQueries;

void Resource::Reflect(Engine::TypeBuilder<Resource>& t) {
    t.Field("resourceType", &Resource::resourceType)
        .Field("displayName", &Resource::displayName)
        .Field("singleSprite", &Resource::singleSprite)
        .Field("smallSprite", &Resource::smallSprite)
        .Field("mediumSprite", &Resource::mediumSprite)
        .Field("bigSprite", &Resource::bigSprite)
        .Field("glyphIndex", &Resource::glyphIndex);
}

std::shared_ptr<Resource> Resource::GetResource(ResourceType type) {
    if (auto it = getQueries.find(type); it != getQueries.end()) return it->second;
    // Loading repeats only while the list is empty; a currency absent from a filled list stays
    // absent until ClearCache.
    if (resources.empty()) resources = Engine::Assets::LoadAll<Resource>("GameResources");
    for (const auto& r : resources) {
        if (r->resourceType == type) {
            getQueries[type] = r;
            return r;
        }
    }
    return nullptr;
}

void Resource::ClearCache() {
    // Both must go, as the map alone would keep serving the old assets.
    resources.clear();
    getQueries.clear();
}

std::string Resource::Icon() const { return Engine::Format::Apply("<sprite={0}>", glyphIndex); }

}  // namespace TQ::Gameplay::Currency
