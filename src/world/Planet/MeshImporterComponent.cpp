/*
 * Builds the playable planet from its stored content in two phases. The first reads the level
 * meshes, country data, palettes and border file lists and stops with an error if a required part
 * is missing, before the planet is changed. The second fills the planet's lists, palettes and
 * materials and has the planet's mesh factory add one border per region under a fresh container. A
 * country's position in the list ties it all together: it picks the palette column and is written
 * into the second UV set of that country's border meshes.
 */
#include "world/Planet/MeshImporterComponent.h"

#include <cmath>
#include <unordered_map>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/Runtime.h"
#include "world/Planet/GeneratorUtils.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

namespace {

// Load looks for this key among the countries. Its absence, or regions held under it, is logged
// but does not stop the load.
constexpr const char* PlaceholderCountry = "UNDEFINED";

// Turns "a/b/KEY" into "KEY"; a path without a slash comes back whole. No extension is cut off, so
// the last part of the path must equal the region key exactly.
std::string Stem(const std::string& resourcePath) {
    auto slash = resourcePath.find_last_of('/');
    return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The meshes of one level's border folder by region key.
struct LevelBorders {
    std::string folder;
    // An empty map means the level has no borders at all, which is allowed above level 0. If two
    // paths end in the same key, emplace keeps the first.
    std::unordered_map<std::string, std::string> pathByKey;
};

// A region fill: drawn after the sea (queue 1900 in the scene) and before the rest, its
// rims as a second pass, its far side left out, shrunk and lit about the planet's centre.
std::shared_ptr<Engine::Material> RegionFill(const char* name) {
    auto m = std::make_shared<Engine::Material>(name, "Planet/Border");
    m->SetRenderQueue(Engine::Material::GeometryQueue - 50);
    m->SetRimShader("Planet/BorderLine");
    m->SetCullFarSide(true);
    m->SetVector("_PlanetCenter", glm::vec3(0.0f));
    return m;
}

// Works on a copy because Load then sets this planet's palette on the result, which must not
// change the source material. The name is used only for the built-in fill.
std::shared_ptr<Engine::Material> MaterialOrDefault(const std::shared_ptr<Engine::Material>& source, const char* name) {
    return source ? Engine::Material::CopyFrom(*source) : RegionFill(name);
}

}  // namespace

// Empty until a load has got past its checks. These countries are separate from the ones Load puts
// on the planet, so play does not alter them.
std::vector<std::shared_ptr<ICountry>> MeshImporterComponent::StartCountries() const {
    return _countryHolder ? _countryHolder->Countries() : std::vector<std::shared_ptr<ICountry>>{};
}

// Read by the next Load only; borders already built keep their materials. A null source selects
// the built-in region fill.
void MeshImporterComponent::SetMaterialSources(std::shared_ptr<Engine::Material> border, std::shared_ptr<Engine::Material> second) {
    _bordersMaterialSource = std::move(border);
    _secondMaterialSource = std::move(second);
}

void MeshImporterComponent::SetInvisible(std::shared_ptr<Engine::Material> material, bool on) {
    InvisibleMaterial = std::move(material);
    InvisibleMode = on;
}

// The phases must stay in this order: a failed check returns while the planet still has its former
// lists and objects.
bool MeshImporterComponent::Load(PlanetSystem& planet) {
    Engine::GameObject* planetObject = planet.gameObject();
    if (!planetObject) {
        Engine::Log::Error("The planet loader needs a planet object");
        return false;
    }
    const std::string root = std::string(PATH) + _planetName + "/";
    auto fail = [](const std::string& message) {
        Engine::Log::Error("Planet content error: {}", message);
        return false;
    };

    // Everything is read and checked before the planet is touched.
    auto factories = planet.GetEntitiesOfType<IPlanetMeshFactory>();
    if (factories.empty()) return fail("the planet lists no mesh factory for its borders");
    IPlanetMeshFactory& factory = *factories.front();
    if (_LODLevels.empty()) return fail("no detail levels are named");
    std::vector<std::shared_ptr<Engine::Mesh>> levelMeshes;
    // Only level 0 must have a planet mesh. A missing further level stays in the list as null, so
    // that an index in levelMeshes still names the same detail level.
    for (size_t i = 0; i < _LODLevels.size(); ++i) {
        const std::string path = root + _LODLevels[i] + "/Planet";
        auto mesh = Engine::Mesh::Load(path);
        if (!mesh && i == 0) return fail("missing planet mesh " + path);
        levelMeshes.push_back(GeneratorUtils::CopyMesh(mesh.get()));
    }
    // Country data and palettes come from the LOD0 folder whatever names _LODLevels holds.
    const std::string holderPath = root + "LOD0/CountriesData";
    auto holder = Engine::Assets::Load<CountryHolder>(holderPath);
    if (!holder) return fail("missing or unreadable country data " + holderPath);
    const std::string palettePath = root + "LOD0/Materials/country_palette";
    const std::string regionsPalettePath = root + "LOD0/Materials/regions_palette";
    auto palette = Engine::Texture2D::Load(palettePath);
    if (!palette) return fail("missing palette " + palettePath);
    auto regionsPalette = Engine::Texture2D::Load(regionsPalettePath);
    if (!regionsPalette) return fail("missing palette " + regionsPalettePath);
    std::shared_ptr<const Engine::Template> borderTemplate;
    // An empty reference is valid and leads to plain border objects further down; a reference that
    // names a template which cannot be found stops the load.
    if (_borderPrefab) {
        borderTemplate = _borderPrefab.Get();
        if (!borderTemplate) return fail("missing border template " + _borderPrefab.path);
    }

    std::vector<LevelBorders> levels(_LODLevels.size());
    for (size_t i = 0; i < _LODLevels.size(); ++i) {
        levels[i].folder = root + _LODLevels[i] + "/Borders";
        for (const auto& path : Engine::Assets::List(levels[i].folder, ".mesh")) levels[i].pathByKey.emplace(Stem(path), path);
    }
    // Taken once and kept, because each call makes a new deep copy. The regions checked here must
    // be the same objects that later go to the planet.
    auto countries = holder->Countries();
    bool hasPlaceholder = false;
    for (const auto& country : countries) {
        if (country->Key() == PlaceholderCountry) {
            hasPlaceholder = true;
            if (!country->Regions().empty())
                Engine::Log::Error("Planet content error: the placeholder country {} in {} holds regions", PlaceholderCountry, holderPath);
        }
        for (const auto& region : country->Regions()) {
            if (!Finite(region->MiddlePosition()))
                return fail("region " + region->Key() + " of " + holderPath + " has no valid middle position");
            // Level 0 needs a border for each region. A further level has either none or the full
            // set: with 6 regions, 0 files pass, but 5 stop the load, since one region would
            // vanish at that level.
            if (!levels[0].pathByKey.count(region->Key()))
                return fail("region " + region->Key() + " has no border mesh in " + levels[0].folder);
            for (size_t i = 1; i < levels.size(); ++i)
                if (!levels[i].pathByKey.empty() && !levels[i].pathByKey.count(region->Key()))
                    return fail("region " + region->Key() + " has no border mesh in " + levels[i].folder +
                                " although that detail level has border meshes");
        }
    }
    // The nuclear strike hands struck regions to this country; without it that would fail in play.
    if (!hasPlaceholder) Engine::Log::Error("Planet content error: {} has no placeholder country {}", holderPath, PlaceholderCountry);

    // Load.
    _countryHolder = holder;
    _materials.assign(2, nullptr);
    planet.UVs2 = levelMeshes[0]->UV2();
    // The factory's result is kept as a plain pointer; this class does not own it.
    _mainMesh = &factory.ShowLevels(*planetObject, levelMeshes);

    Engine::Runtime& runtime = planetObject->runtime();
    // On a repeated load the old container is renamed first, so a lookup by name finds the new
    // one, whenever the old object actually goes away.
    if (auto* old = planetObject->FindChild(ContainerName)) {
        old->SetName(old->Name() + "_TO_REMOVE");
        planet.DestroyObject(old);
    }
    Engine::GameObject* container = runtime.CreateObject(ContainerName, planetObject);
    // The identity transform makes the border meshes share the planet object's own space;
    // glm::quat takes w first.
    container->transform().SetLocalPosition(glm::vec3(0));
    container->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    container->transform().SetLocalScale(glm::vec3(1));

    planet.CountryBorders.clear();
    // The checked list is moved, so countries must not be read after this line. The order of
    // planet.Countries now decides the palette columns.
    planet.Countries = std::move(countries);
    planet.Regions.clear();
    for (const auto& c : planet.Countries)
        for (const auto& r : c->Regions()) planet.Regions.push_back(r);

    const size_t N = planet.Countries.size();
    // The shader reads column round(uv2.x * N): one column per country, point sampled.
    planet.CountryPalette = GeneratorUtils::CopyTexture(*palette);
    // With 10 columns for 12 countries, the stored palette would show wrong colours, so a 12 by 1
    // texture is filled from the countries instead. The max keeps the width at 1 when there are no
    // countries.
    if (size_t(planet.CountryPalette->Width()) != N) {
        Engine::Log::Warning("{} is {} columns wide for {} countries; the palette is rebuilt from the country colours",
                             palettePath, planet.CountryPalette->Width(), N);
        planet.CountryPalette = std::make_shared<Engine::Texture2D>(int(std::max<size_t>(N, 1)), 1);
        for (size_t c = 0; c < N; ++c) planet.CountryPalette->SetPixel(int(c), 0, planet.Countries[c]->Color());
        planet.CountryPalette->SetName("country_palette");
    }
    // Point filtering keeps neighbouring countries' colours from mixing, and clamping keeps the
    // last column from wrapping round to the first.
    planet.CountryPalette->SetFilter(Engine::FilterMode::Point);
    planet.CountryPalette->SetWrap(Engine::WrapMode::Clamp);
    planet.RegionsPalette = GeneratorUtils::CopyTexture(*regionsPalette);

    // Invisible mode puts one material in place of both sources, yet two separate copies are made
    // from it, so the border and second materials can still be changed apart.
    const auto& first = InvisibleMode ? InvisibleMaterial : _bordersMaterialSource;
    const auto& second = InvisibleMode ? InvisibleMaterial : _secondMaterialSource;
    planet.BorderMaterial = MaterialOrDefault(first, "Border");
    planet.BorderMaterial->SetTexture("_CountryColor", planet.CountryPalette);
    planet.SecondBorderMaterial = MaterialOrDefault(second, "SecondBorder");
    planet.SecondBorderMaterial->SetTexture("_CountryColor", planet.CountryPalette);
    _materials = {planet.BorderMaterial, planet.SecondBorderMaterial};

    std::vector<std::unordered_map<std::string, std::shared_ptr<Engine::Mesh>>> cache(levels.size());
    for (size_t c = 0; c < N; ++c) {
        const auto& country = planet.Countries[c];
        // Country 3 of 4 gets 0.75, which the shader turns back into column round(0.75 * 4) = 3.
        // The divisor must stay equal to the palette width.
        const glm::vec2 ownerUv(float(c) / float(N), 0.0f);
        for (const auto& region : country->Regions()) {
            std::vector<std::shared_ptr<Engine::Mesh>> meshes;
            for (auto& level : levels) {
                auto it = level.pathByKey.find(region->Key());
                if (it == level.pathByKey.end()) {
                    meshes.push_back(nullptr);  // an empty level stays empty
                    continue;
                }
                auto stored = Engine::Mesh::Load(it->second);
                if (!stored) {
                    Engine::Log::Error("Planet content error: border mesh {} of region {} is unreadable", it->second, region->Key());
                    return false;
                }
                // The copy is needed because its second UV set is overwritten: each vertex gets
                // the owner's value, so the whole region takes one colour, and the loaded mesh
                // keeps its own data.
                auto mesh = GeneratorUtils::CopyMesh(stored.get());
                mesh->SetUV2(std::vector<glm::vec2>(mesh->VertexCount(), ownerUv));
                meshes.push_back(std::move(mesh));
            }
            Engine::GameObject* border = borderTemplate ? runtime.Instantiate(*borderTemplate, container)
                                                        : runtime.CreateObject(region->Key(), container);
            // A template instance does not carry the region key as its name, so it is set here for
            // both kinds of object.
            border->SetName(region->Key());
            // Taken before the vector is moved into AddBorder, since the collider below still
            // needs the level 0 mesh.
            auto level0 = meshes[0];
            // All borders are handed the same material object, so a change to
            // planet.BorderMaterial is meant for the whole planet, not one region.
            ICountryBorder& group = factory.AddBorder(*border, std::move(meshes), country->Key(), region->Key(), planet.BorderMaterial);
            if (_createPhysics && level0) {
                auto* collider = border->AddComponent<Engine::MeshCollider>();
                collider->SetLayer(_colliderLayer);
                collider->SetSharedMesh(level0);
            }
            // Borders are added in the same country and region order as planet.Regions, so equal
            // indexes belong together. The pointers do not own the borders.
            planet.CountryBorders.push_back(&group);
        }
    }
    // Set last, once the borders and lists are complete, so that a true value means a finished
    // planet.
    planet.Initialized = true;
    return true;
}

// The quoted names are the keys of the stored component data, so renaming one cuts off existing
// content. Materials need the custom step because they are stored as asset paths rather than plain
// values.
void MeshImporterComponent::Reflect(Engine::TypeBuilder<MeshImporterComponent>& t) {
    t.Field("_createPhysics", &MeshImporterComponent::_createPhysics)
        .Field("_planetName", &MeshImporterComponent::_planetName)
        .Field("_borderPrefab", &MeshImporterComponent::_borderPrefab)
        .Field("_LODLevels", &MeshImporterComponent::_LODLevels)
        .Field("InvisibleMode", &MeshImporterComponent::InvisibleMode)
        .Field("_colliderLayer", &MeshImporterComponent::_colliderLayer)
        .Custom([](MeshImporterComponent& m, const Engine::Json& j) {
            // Gives null for an absent key, a value that is not text or a failed load. The checks
            // below then leave the current material in place.
            auto material = [&](const char* name) -> std::shared_ptr<Engine::Material> {
                auto it = j.find(name);
                if (it == j.end() || !it->is_string()) return nullptr;
                return Engine::Assets::Load<Engine::Material>(it->get<std::string>());
            };
            if (auto s = material("_bordersMaterialSource")) m._bordersMaterialSource = s;
            if (auto s = material("_secondMaterialSource")) m._secondMaterialSource = s;
            if (auto s = material("InvisibleMaterial")) m.InvisibleMaterial = s;
        });
}

}  // namespace TQ::Gameplay::Planet

// Registers the component under its text name, together with the interface whose Init starts the
// load.
ENGINE_TYPE(TQ::Gameplay::Planet::MeshImporterComponent, "TQ.Gameplay.Planet.MeshImporterComponent",
            TQ::Gameplay::Planet::IPlanetComponentInit);
