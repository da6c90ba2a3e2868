/*
 * Describes a currency's appearance to the reflection system, finds the asset for a currency type
 * and builds its inline sprite tag.
 */
#include "framework/Economy/Currency/Resource.h"

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Currency {

ENGINE_TYPE(Resource, "TQ.Gameplay.Currency.Resource");

void Resource::Reflect(Engine::TypeBuilder<Resource>& t) {
    t.Field("resourceType", &Resource::resourceType)
        .Field("displayName", &Resource::displayName)
        .Field("singleSprite", &Resource::singleSprite)
        .Field("smallSprite", &Resource::smallSprite)
        .Field("mediumSprite", &Resource::mediumSprite)
        .Field("bigSprite", &Resource::bigSprite)
        .Field("glyphIndex", &Resource::glyphIndex);
}

// Searches linearly and returns the first match, so a second asset with the same type is never
// reached. The returned pointer shares ownership, and callers must check it for null.
std::shared_ptr<Resource> Resource::GetResource(ResourceType type) {
    for (const auto& r : Engine::Assets::LoadAll<Resource>("GameResources"))
        if (r->resourceType == type) return r;
    return nullptr;
}

std::string Resource::Icon() const { return Engine::Format::Apply("<sprite={0}>", glyphIndex); }

}  // namespace TQ::Gameplay::Currency
