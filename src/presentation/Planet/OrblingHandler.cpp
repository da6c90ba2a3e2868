/*
 * Builds a small ball for each region with a known middle and a larger role, the capital ball, for
 * each country with a capital, then updates them as countries change. Init packs the flags into
 * one atlas, makes one material per country and fills three tables: small balls by region key,
 * capital balls by country key, and the renderers of both. The event handlers and setters reach
 * the balls through those tables and skip a key that is absent, so they have no effect until Init
 * has run.
 */
#include "presentation/Planet/OrblingHandler.h"

#include "engine/ui/SpritePacker.h"

#include <array>
#include <cmath>
#include <map>

#include "engine/core/TypeReflection.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

namespace {

using Services::BallActiveCondition;

// The sprite's rectangle as a material texture; one per sprite rectangle and pixel version.
std::shared_ptr<Engine::Texture2D> TextureOf(const Engine::Sprite& sprite) {
    const Engine::SpriteTexture* source = sprite.Texture();
    if (!source) return nullptr;
    struct Entry {
        int version;
        std::weak_ptr<Engine::Texture2D> texture;
    };
    // The cache holds weak pointers, so it does not keep textures alive by itself. An entry is
    // rebuilt and replaced when its texture has died or the source's version has changed.
    static std::map<std::pair<std::uint64_t, std::array<int, 4>>, Entry> cache;
    const glm::vec4& r = sprite.PixelRect();
    // Width and height are raised to at least 1, so a 0 by 0 rectangle still yields a one-pixel
    // texture.
    std::array<int, 4> rect{int(r.x), int(r.y), std::max(1, int(r.z)), std::max(1, int(r.w))};
    auto key = std::make_pair(source->Id(), rect);
    auto it = cache.find(key);
    if (it != cache.end() && it->second.version == source->Version())
        if (auto t = it->second.texture.lock()) return t;
    std::vector<std::uint8_t> rgba(size_t(rect[2]) * size_t(rect[3]) * 4, 0);
    const auto& pixels = source->Pixels();
    for (int y = 0; y < rect[3]; ++y)
        for (int x = 0; x < rect[2]; ++x) {
            int sx = rect[0] + x, sy = rect[1] + y;
            // Pixels outside the source keep the zero fill of the buffer. The others copy four
            // bytes each: in a rectangle 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
            if (sx < 0 || sy < 0 || sx >= source->Width() || sy >= source->Height()) continue;
            for (int c = 0; c < 4; ++c)
                rgba[(size_t(y) * size_t(rect[2]) + size_t(x)) * 4 + size_t(c)] =
                    pixels[(size_t(sy) * size_t(source->Width()) + size_t(sx)) * 4 + size_t(c)];
        }
    auto texture = std::make_shared<Engine::Texture2D>(rect[2], rect[3], std::move(rgba));
    texture->Apply();
    cache[key] = Entry{source->Version(), texture};
    return texture;
}

// The flag on a material: the whole texture it lies in, with its rectangle as the uv
// scale and offset, so bodies of flags from one atlas share a texture (and a draw).
void SetFlagTexture(Engine::Material& material, const std::shared_ptr<Engine::Sprite>& flag) {
    if (!flag || !flag->Texture()) {
        // RepaintRendererFlag passes copied materials, so a missing flag must clear both the old
        // texture and its rectangle; scale 1 and offset 0 are the neutral values.
        material.SetTexture("_MainTex", nullptr);
        material.SetColor("_MainTex_ST", glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
        return;
    }
    const auto& texture = flag->SharedTexture();
    // The temporary sprite spans the whole texture, so TextureOf sees the same rectangle for each
    // flag of an atlas and returns one cached copy. Passing the flag itself would cut out a
    // separate texture per flag.
    material.SetTexture("_MainTex", TextureOf(*Engine::Sprite::FromTexture(flag->Name(), texture)));
    const glm::vec4& r = flag->PixelRect();
    const glm::vec2 size(float(texture->Width()), float(texture->Height()));
    // Scale comes first, then offset, both as fractions of the texture. A 64 by 32 flag at (128,
    // 32) in a 256 by 128 texture gives (0.25, 0.25, 0.5, 0.25).
    material.SetColor("_MainTex_ST", glm::vec4(r.z / size.x, r.w / size.y, r.x / size.x, r.y / size.y));
}

// Sets all four conditions a new ball starts with. DUPLICATE_VIEW starts true and is turned off
// only for a small ball whose region also carries a capital ball.
void ApplyStartConditions(SphereObject& orbling, bool explored) {
    orbling.SetActive(int(BallActiveCondition::ZOOM_VIEW), false);
    orbling.SetActive(int(BallActiveCondition::EXPLORED_VIEW), explored);
    orbling.SetActive(int(BallActiveCondition::DUPLICATE_VIEW), true);
    orbling.SetActive(int(BallActiveCondition::NOT_BATTLE), true);
}

// The child object if the ball has one, otherwise the ball's own object; the generated and
// replaced callbacks receive this part.
Engine::GameObject* VisiblePart(SphereObject* orbling) {
    if (!orbling) return nullptr;
    if (auto* child = orbling->ChildObject.Get()) return child;
    return orbling->gameObject();
}

}  // namespace

void OrblingHandler::Init(PlanetSystem& planet) {
    _capitalOrblings.clear();
    _smallOrblings.clear();
    _ballsRenderers.clear();
    std::map<std::string, std::shared_ptr<Engine::Material>> materials;
    // Positions are local to the planet, so the shells (also children of the planet) match.
    _ballsParent = planet.gameObject();

    CountryHandler* countries = nullptr;
    if (planet.TryGetEntityComponent(countries) && countries) {
        // Subscribed before the _enabled check. When disabled, the tables stay empty and both
        // handlers return without touching a ball.
        countries->OnRegionTerritoryChanged += [this](const auto& c, const auto& r) { RegionTerritoryChanged(c, r); };
        countries->OnRegionStatusChanged += [this](const auto& c, const auto& r) { RegionStatusChanged(c, r); };
    }
    if (!_enabled) return;

    // Every flag into one texture, so all small flags and capital bodies draw at once.
    std::vector<std::shared_ptr<Engine::Sprite>> flags;
    for (const auto& country : planet.Countries)
        if (country && !planet.Exceptor().IsVoidlisted(*country)) flags.push_back(country->LoadFlag());
    const auto atlas = Engine::SpritePacker::Pack(flags);
    for (const auto& country : planet.Countries) {
        if (!country || planet.Exceptor().IsVoidlisted(*country)) continue;
        // The country takes the atlas version of its flag before any material or sprite reads it,
        // so later repaints through Flag() also use the shared texture. A flag the atlas does not
        // contain stays as it was.
        if (atlas.Contains(country->Flag().get())) country->SetFlag(atlas.Find(country->Flag()));
        auto flag = country->Flag();
        auto& material = materials[country->Key()];
        // A new key gives a null entry, so the material is made and given its flag once per
        // country key.
        if (!material) {
            material = _ballMaterial ? Engine::Material::CopyFrom(*_ballMaterial) : std::make_shared<Engine::Material>("Orbling", "Lit/Texture/Instanced");
            if (flag) SetFlagTexture(*material, flag);
        }
        for (const auto& region : country->Regions()) {
            // A NaN middle marks a region with no place to stand; it gets no ball, and later
            // lookups by its key return null.
            if (!region || std::isnan(region->MiddlePosition().x)) continue;
            SphereObject* small = CreateOrbling(_smallTemplate, region->Key(), region->MiddlePosition());
            if (!small) continue;
            if (auto* sprite = small->gameObject()->GetComponentInChildren<Engine::SpriteRenderer>(true)) {
                sprite->SetSprite(flag);
                _ballsRenderers[region->Key()] = sprite;
            }
            _smallOrblings[region->Key()] = small;
            ApplyStartConditions(*small, region->Explored());
            _onGenerated(region->Key(), VisiblePart(small));
        }
        auto capital = country->Capital();
        if (!capital) continue;
        // The suffix keeps a capital's entry in _ballsRenderers apart from the region keys in the
        // same table. _capitalOrblings uses the plain country key.
        std::string name = country->Key() + CapitalSuffix;
        SphereObject* ball = CreateOrbling(_capitalTemplate, name, capital->MiddlePosition());
        if (!ball) continue;
        if (auto* mesh = ball->gameObject()->GetComponentInChildren<Engine::MeshRenderer>(true)) {
            mesh->SetSharedMaterial(material);
            _ballsRenderers[name] = mesh;
        }
        ApplyStartConditions(*ball, capital->Explored());
        _capitalOrblings[country->Key()] = ball;
        _onGenerated(capital->Key(), VisiblePart(ball));
        // The capital ball stands on the same middle as its region's small ball, so the small one
        // gives up its DUPLICATE_VIEW condition. This relies on the region loop above having
        // created it already.
        if (auto* small = GetRegionBallTransform(capital->Key())) small->SetActive(int(BallActiveCondition::DUPLICATE_VIEW), false);
    }
}

SphereObject* OrblingHandler::CreateOrbling(const Engine::TemplateRef& source, const std::string& name, const glm::vec3& position) {
    auto tpl = source.Get();
    if (!tpl || !_ballsParent) return nullptr;
    Engine::GameObject* object = _ballsParent->runtime().Instantiate(*tpl, _ballsParent);
    if (!object) return nullptr;
    auto* sphere = object->GetComponent<SphereObject>();
    // A template without a SphereObject is no use to the tables, so its instance is destroyed at
    // once instead of being left on the planet.
    if (!sphere) {
        _ballsParent->runtime().DestroyImmediate(object);
        return nullptr;
    }
    object->SetName(name);
    Engine::Transform& t = object->transform();
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(_scaleMultiplier));
    t.SetLocalPosition(position);
    // Comes after the position is set, the order RegionTerritoryChanged also follows when it moves
    // a capital.
    sphere->ExecuteRotate(true);
    return sphere;
}

SphereObject* OrblingHandler::GetRegionBallTransform(const std::string& key) {
    auto it = _smallOrblings.find(key);
    return it == _smallOrblings.end() ? nullptr : it->second;
}

SphereObject* OrblingHandler::GetCapitalBallTransform(const std::string& key) const {
    auto it = _capitalOrblings.find(key);
    return it == _capitalOrblings.end() ? nullptr : it->second;
}

Engine::Component* OrblingHandler::BallRenderer(const std::string& key) const {
    auto it = _ballsRenderers.find(key);
    return it == _ballsRenderers.end() ? nullptr : it->second;
}

// The key is tried in both tables: a region key reaches a small ball and a country key a capital
// ball.
void OrblingHandler::SetActiveBall(const std::string& key, BallActiveCondition condition, bool active) {
    if (auto* small = GetRegionBallTransform(key)) small->SetActive(int(condition), active);
    if (auto* capital = GetCapitalBallTransform(key)) capital->SetActive(int(condition), active);
}

void OrblingHandler::SetActiveBalls(BallActiveCondition condition, bool active) {
    for (auto& [key, ball] : _smallOrblings) ball->SetActive(int(condition), active);
    for (auto& [key, ball] : _capitalOrblings) ball->SetActive(int(condition), active);
}

void OrblingHandler::RepaintOrblings(const ICountry& country) {
    auto flag = country.Flag();
    // The flag is read from the country, so a caller must set the new one before asking for a
    // repaint.
    if (auto* capital = BallRenderer(country.Key() + CapitalSuffix)) RepaintRendererFlag(capital, flag);
    for (const auto& region : country.Regions())
        if (region) RepaintRendererFlag(BallRenderer(region->Key()), flag);
}

// Small balls usually show a sprite and capitals a mesh, and the table stores both as plain
// components, so the cast picks the way to paint. A null renderer is ignored, which lets callers
// pass a failed lookup straight in.
void OrblingHandler::RepaintRendererFlag(Engine::Component* renderer, const std::shared_ptr<Engine::Sprite>& flag) {
    if (!renderer) return;
    if (auto* mesh = dynamic_cast<Engine::MeshRenderer*>(renderer)) {
        // The renderer's own copy: the country's shared material keeps its flag.
        auto own = mesh->SharedMaterial() ? Engine::Material::CopyFrom(*mesh->SharedMaterial()) : std::make_shared<Engine::Material>();
        SetFlagTexture(*own, flag);
        mesh->SetSharedMaterial(own);
    } else if (auto* sprite = dynamic_cast<Engine::SpriteRenderer*>(renderer)) {
        sprite->SetSprite(flag);
    }
}

void OrblingHandler::RegionStatusChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    if (region)
        if (auto* small = GetRegionBallTransform(region->Key())) small->SetActive(int(BallActiveCondition::EXPLORED_VIEW), region->Explored());
    if (!country) return;
    // The capital ball follows the explored state of the capital region, whichever region raised
    // the event.
    auto* capital = GetCapitalBallTransform(country->Key());
    auto capitalRegion = country->Capital();
    if (capital && capitalRegion) capital->SetActive(int(BallActiveCondition::EXPLORED_VIEW), capitalRegion->Explored());
}

// Handles two cases. With a region, that region's small ball takes the country's flag; without
// one, the country's capital ball is moved to its current capital region.
void OrblingHandler::RegionTerritoryChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    if (!country) return;
    if (region) {
        auto* small = GetRegionBallTransform(region->Key());
        if (!small) return;
        small->SetActive(int(BallActiveCondition::DUPLICATE_VIEW), true);
        RepaintRendererFlag(BallRenderer(region->Key()), country->Flag());
        return;
    }
    auto* capital = GetCapitalBallTransform(country->Key());
    if (!capital) return;
    auto capitalRegion = country->Capital();
    if (!capitalRegion) {
        // With no capital left, the ball goes to the planet's local origin and the replaced
        // callback is not called.
        capital->transform().SetLocalPosition(glm::vec3(0.0f));
        return;
    }
    capital->transform().SetLocalPosition(capitalRegion->MiddlePosition());
    capital->ExecuteRotate(true);
    capital->SetActive(int(BallActiveCondition::EXPLORED_VIEW), capitalRegion->Explored());
    // The small ball at the new capital yields to the capital ball, as in Init.
    if (auto* small = GetRegionBallTransform(capitalRegion->Key())) small->SetActive(int(BallActiveCondition::DUPLICATE_VIEW), false);
    _onReplaced(std::string(), capitalRegion->Key(), VisiblePart(capital));
}

void OrblingHandler::Reflect(Engine::TypeBuilder<OrblingHandler>& t) {
    t.Field("_enabled", &OrblingHandler::_enabled)
        .Field("_capitalTemplate", &OrblingHandler::_capitalTemplate)
        .Field("_smallTemplate", &OrblingHandler::_smallTemplate)
        .Field("_scaleMultiplier", &OrblingHandler::_scaleMultiplier)
        .Custom([](OrblingHandler& h, const Engine::Json& j) {
            // Without this entry _ballMaterial keeps its value; if that is null, Init makes a
            // plain instanced material for each country.
            auto it = j.find("_ballMaterial");
            if (it != j.end()) h._ballMaterial = Engine::Material::FromData(*it);
        });
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::OrblingHandler, "TQ.Gameplay.Planet.OrblingHandler", TQ::Gameplay::Planet::IPlanetComponentInit,
            TQ::Gameplay::Planet::IChunkHandle);
