#pragma once
// A sprite atlas asset: one texture and an ordered list of named sprites cut out of it.
// "<sprite=N>" in rich text draws sprite N of the label's atlas.
//   {"$type": "Engine.SpriteAtlas", "texture": "UI/SpriteAtlas.png",
//    "sprites": [{"name": "coin", "rect": [x, y, w, h]}, ...]}
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class SpriteAtlas : public Object {
public:
    // The atlas rich labels use unless they name another.
    static constexpr const char* DefaultPath = "UI/SpriteAtlas";
    static std::shared_ptr<SpriteAtlas> Default();

    int Count() const { return static_cast<int>(_sprites.size()); }
    // Null when the index is out of range or the name unknown.
    SpritePtr Get(int index) const;
    SpritePtr Get(std::string_view name) const;
    int IndexOf(std::string_view name) const;
    const std::shared_ptr<SpriteTexture>& Texture() const { return _texture; }

    static void Reflect(TypeBuilder<SpriteAtlas>& t);

private:
    void Read(const Json& j);

    std::shared_ptr<SpriteTexture> _texture;
    std::vector<SpritePtr> _sprites;
};

}  // namespace Engine
