/*
 * Builds a list of sprites that share one texture from JSON data and hands them out by index or by
 * name. Read fills the list in data order, and both Get overloads rely on that order, the named
 * one through IndexOf.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

ENGINE_TYPE(Engine::SpriteAtlas, "Engine.SpriteAtlas");

namespace Engine {

std::shared_ptr<SpriteAtlas> SpriteAtlas::Default() { return Assets::Load<SpriteAtlas>(DefaultPath); }

void SpriteAtlas::Reflect(TypeBuilder<SpriteAtlas>& t) {
    t.Custom([](SpriteAtlas& a, const Json& j) { a.Read(j); });
}

void SpriteAtlas::Read(const Json& j) {
    std::string texturePath = j.value("texture", std::string());
    _texture = SpriteTexture::FromFile(texturePath);
    if (!_texture) return;
    _sprites.clear();
    for (const auto& s : j.value("sprites", Json::array())) {
        auto r = s.value("rect", std::vector<float>{0, 0, 0, 0});
        if (r.size() != 4) {
            Log::Error("Sprite atlas {}: a rect needs four numbers", texturePath);
            r.assign(4, 0.0f);
        }
        // A sprite with a bad rect is still added, with an empty one, so the indices of those
        // after it do not shift.
        auto sprite = std::make_shared<Sprite>(s.value("name", std::string()), _texture, glm::vec4(r[0], r[1], r[2], r[3]));
        _sprites.push_back(std::move(sprite));
    }
}

SpritePtr SpriteAtlas::Get(int index) const {
    // The check also covers the -1 that Sprite::Find passes for an unreadable index.
    if (index < 0 || index >= Count()) return nullptr;
    return _sprites[index];
}

SpritePtr SpriteAtlas::Get(std::string_view name) const {
    int i = IndexOf(name);
    return i < 0 ? nullptr : _sprites[i];
}

// Scans in order, so the first of several sprites with the same name wins.
int SpriteAtlas::IndexOf(std::string_view name) const {
    for (int i = 0; i < Count(); ++i)
        if (_sprites[i]->Name() == name) return i;
    return -1;
}

}  // namespace Engine
