#pragma once
// What one tile of the skin shop shows and what a press on it hands back to the shop.
#include <string>

#include "engine/ui/Sprite.h"
#include "framework/Economy/Currency/ResourceType.h"
#include "gameplay/Services/SkinServices.h"

namespace TQ::UI {

struct SkinItemData {
    Gameplay::Services::SkinType Type = Gameplay::Services::SkinType::Face;
    Gameplay::Currency::ResourceType ResourceType = Gameplay::Currency::ResourceType::Soft;
    int GlyphIndex = 0;  // the price currency's inline sprite
    Engine::SpritePtr ItemSprite;
    std::string Key;
    float Cost = 0;  // the price's mantissa (skin prices stay below 1000)
    bool Selected = false;
    bool Opened = false;  // unlocked
    bool Explored = false;
    bool PerAdvert = false;
};

}  // namespace TQ::UI
