#pragma once
// The skins of the capital orbling: a face, a flag and a hat, each a buyable catalogue item
// with its art. Faces and flags hold a sprite reference, hats the template the orbling wears.
#include <memory>
#include <string>

#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "framework/Economy/Currency/Buyable.h"
#include "gameplay/Services/SkinServices.h"

namespace TQ::Gameplay::Skins {

using Services::SkinType;

template <class T>
class SkinItem : public Base::Buyable {
public:
    const T& Item() const { return item; }
    virtual SkinType Type() const = 0;
    void SetItem(T value) { item = std::move(value); }

protected:
    T item{};
};

class SkinFace : public SkinItem<std::string> {
public:
    SkinType Type() const override { return SkinType::Face; }
    static std::shared_ptr<SkinFace> Create(std::string displayName, std::string key, bool explored, bool perAdvert, std::string icon,
                                            Currency::ResourceValue price, std::string sprite);
    static void Reflect(Engine::TypeBuilder<SkinFace>& t);
};

class SkinFlag : public SkinItem<std::string> {
public:
    SkinType Type() const override { return SkinType::Flag; }
    static std::shared_ptr<SkinFlag> Create(std::string displayName, std::string key, bool explored, bool perAdvert, std::string icon,
                                            Currency::ResourceValue price, std::string sprite);
    static void Reflect(Engine::TypeBuilder<SkinFlag>& t);
};

class SkinHat : public SkinItem<Engine::TemplateRef> {
public:
    SkinType Type() const override { return SkinType::Hat; }
    static std::shared_ptr<SkinHat> Create(std::string displayName, std::string key, bool explored, bool perAdvert, std::string icon,
                                           Currency::ResourceValue price, Engine::TemplateRef hat);
    static void Reflect(Engine::TypeBuilder<SkinHat>& t);
};

// A sprite from a reference: "Atlas:name", or a picture's resource path with its extension.
Engine::SpritePtr SkinSprite(const std::string& reference);

}  // namespace TQ::Gameplay::Skins
