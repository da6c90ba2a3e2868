/*
 * Builds the three kinds of skin and turns sprite references into sprites. The Create functions
 * differ only in the skin class and the type of art they pass on, so they all go through the one
 * Make template. The Reflect functions expose the art under the name "item" and the type entries
 * at the end let the catalogue create skins by name.
 */
#include "meta/Skins/SkinItem.h"

#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Skins {

namespace {

// Skin is named by the caller, while Art is deduced from the last argument: a string for faces and
// flags, a template reference for hats. Strings, price and art are taken by value and moved on
// into the skin.
template <class Skin, class Art>
std::shared_ptr<Skin> Make(std::string displayName, std::string key, bool explored, bool perAdvert, std::string icon,
                           Currency::ResourceValue price, Art art) {
    auto skin = std::make_shared<Skin>();
    skin->SetDisplayName(std::move(displayName));
    skin->SetKey(std::move(key));
    skin->SetExplored(explored);
    skin->SetPerAdvert(perAdvert);
    skin->SetIcon(std::move(icon));
    skin->SetPrice(std::move(price));
    skin->SetItem(std::move(art));
    return skin;
}

}  // namespace

Engine::SpritePtr SkinSprite(const std::string& reference) {
    if (reference.empty()) return nullptr;
    // A ':' or '#' anywhere marks a named sprite, so "Atlas:crown" is looked up, while
    // "skins/crown.png" is loaded as a texture below. A file path must therefore contain neither
    // character.
    if (reference.find(':') != std::string::npos || reference.find('#') != std::string::npos) return Engine::Sprite::Find(reference);
    auto texture = Engine::SpriteTexture::FromFile(reference);
    return texture ? Engine::Sprite::FromTexture(reference, texture) : nullptr;
}

std::shared_ptr<SkinFace> SkinFace::Create(std::string displayName, std::string key, bool explored, bool perAdvert, std::string icon,
                                           Currency::ResourceValue price, std::string sprite) {
    return Make<SkinFace>(std::move(displayName), std::move(key), explored, perAdvert, std::move(icon), std::move(price), std::move(sprite));
}

std::shared_ptr<SkinFlag> SkinFlag::Create(std::string displayName, std::string key, bool explored, bool perAdvert, std::string icon,
                                           Currency::ResourceValue price, std::string sprite) {
    return Make<SkinFlag>(std::move(displayName), std::move(key), explored, perAdvert, std::move(icon), std::move(price), std::move(sprite));
}

std::shared_ptr<SkinHat> SkinHat::Create(std::string displayName, std::string key, bool explored, bool perAdvert, std::string icon,
                                         Currency::ResourceValue price, Engine::TemplateRef hat) {
    return Make<SkinHat>(std::move(displayName), std::move(key), explored, perAdvert, std::move(icon), std::move(price), std::move(hat));
}

// The member is inherited from SkinItem, so its address has the base class's member type; the cast
// turns it into a member of the class being reflected.
void SkinFace::Reflect(Engine::TypeBuilder<SkinFace>& t) { t.Field("item", static_cast<std::string SkinFace::*>(&SkinFace::item)); }
void SkinFlag::Reflect(Engine::TypeBuilder<SkinFlag>& t) { t.Field("item", static_cast<std::string SkinFlag::*>(&SkinFlag::item)); }
void SkinHat::Reflect(Engine::TypeBuilder<SkinHat>& t) { t.Field("item", static_cast<Engine::TemplateRef SkinHat::*>(&SkinHat::item)); }

}  // namespace TQ::Gameplay::Skins

// SkinCatalog::Read passes these three names to the type registry, so both places must change
// together.
ENGINE_TYPE(TQ::Gameplay::Skins::SkinFace, "TQ.Gameplay.Skins.SkinFace", TQ::Gameplay::Base::Buyable);
ENGINE_TYPE(TQ::Gameplay::Skins::SkinFlag, "TQ.Gameplay.Skins.SkinFlag", TQ::Gameplay::Base::Buyable);
ENGINE_TYPE(TQ::Gameplay::Skins::SkinHat, "TQ.Gameplay.Skins.SkinHat", TQ::Gameplay::Base::Buyable);
