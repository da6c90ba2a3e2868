/*
 * Puts buildings into the live regions where their type's mask marks the border, and works out
 * where each one stands. GenerateBuildings starts from empty lists, UpdateBuildings and
 * UpdateFactoriesTypes add to the existing ones, and RemoveNoMapBuildings drops what no mask
 * supports. Borders and regions are matched by key. UpdateBuildingsPositions belongs after these
 * steps: it requires a placement on each building, takes its spacing from their scales and
 * rewrites only the positions. Regions are changed as the loops run, so an exception leaves
 * earlier changes in place.
 */
#include "world/Generation/BuildingCreatorComponent.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "engine/physics/Physics.h"
#include "world/Countries/TransformData.h"
#include "world/Countries/Unit.h"
#include "world/Generation/MaskSampling.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Services/PlanetPresentationServices.h"
#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Planet {

namespace {

using RegionIndex = std::map<std::string, std::shared_ptr<IRegion>>;

// Throws on a repeated key, since a map would otherwise hide one of the two regions and leave it
// unprocessed.
RegionIndex IndexRegions(const PlanetSystem& planet) {
    RegionIndex byKey;
    for (const auto& country : planet.Countries)
        for (const auto& region : country->Regions())
            if (!byKey.emplace(region->Key(), region).second)
                throw std::runtime_error("Region key " + region->Key() + " is listed twice");
    return byKey;
}

IRegion& RegionOf(const RegionIndex& regions, const ICountryBorder& border) {
    auto it = regions.find(border.Key());
    if (it == regions.end()) throw std::runtime_error("Border " + border.Key() + " names no region");
    return *it->second;
}

// Null when the region has no such building. With several of the same key, the first in list order
// is returned.
std::shared_ptr<IBuilding> FirstOfKey(IRegion& region, const std::string& key) {
    for (const auto& b : region.Buildings())
        if (b->Key() == key) return b;
    return nullptr;
}

std::shared_ptr<GenerationBuildingData> TypeOf(const UnitLoader& units, const std::string& key) {
    for (const auto& t : units.BuildingData())
        if (t->Key() == key) return t;
    return nullptr;
}

// Null gives false, so a failed type lookup counts as no factory.
bool IsFactory(const GenerationBuildingData* type) { return dynamic_cast<const GenerationFactoryData*>(type); }

// The building has no placement yet; the caller sets one or leaves that to UpdateTransformData.
std::shared_ptr<Building> NewBuilding(const std::string& key, int level) {
    auto b = std::make_shared<Building>(key);
    b->SilentSetLevel(level);
    return b;
}

// A uniform point of the unit disc, normalised; the zero vector when it is tiny.
glm::vec2 RandomDirection() {
    auto& random = Engine::Random::Global();
    glm::vec2 d;
    // Points outside the disc are drawn again, as the corners of the square would favour diagonal
    // directions. (0.9, 0.9) is rejected; (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8).
    do d = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    while (glm::dot(d, d) > 1.0f);
    float length = glm::length(d);
    return length <= 0.00001f ? glm::vec2(0.0f) : d / length;
}

// Half a unit beside the building in its own frame, its scale applied.
std::shared_ptr<TransformData> Beside(const TransformData& anchor) {
    glm::vec2 d = RandomDirection();
    glm::quat r(glm::radians(anchor.Rotation));
    // Scale first, then rotation, then position, so the offset lies in the anchor's own x-y plane.
    // With scale 0.2 the new spot is 0.1 away; a zero scale leaves it on the anchor.
    glm::vec3 p = anchor.Position + r * (anchor.Scale * glm::vec3(0.5f * d.x, 0.5f * d.y, 0.0f));
    return std::make_shared<TransformData>(p, anchor.Rotation, anchor.Scale);
}

}  // namespace

std::vector<std::string> BuildingCreatorComponent::Names() {
    std::vector<std::string> names;
    // Balance assets carry no name of their own: their name is their key.
    const UnitLoader units;  // the authored tables
    for (const auto& b : units.BuildingData()) names.push_back(b->Key());
    return names;
}

// Null means the type has no mask entry. An entry that is returned has a texture, so callers
// sample it without a test of their own.
const BuildingCreatorComponent::VisualBuildingData* BuildingCreatorComponent::Entry(const std::string& type) const {
    for (const auto& e : _buildingData)
        if (e.Type == type) {
            if (!e.GenerationTexture) throw std::runtime_error("The mask of " + type + " has no texture");
            return &e;
        }
    return nullptr;
}

float BuildingCreatorComponent::RegionScale(const Engine::Mesh& mesh) const {
    const auto& v = mesh.Vertices();
    if (v.empty()) return 0.0f;
    glm::vec3 lo = v[0], hi = v[0];
    for (const auto& p : v) lo = glm::min(lo, p), hi = glm::max(hi, p);
    glm::vec3 size = hi - lo;
    return std::min(std::max({size.x, size.y, size.z}) * 0.5f, _maxScale);
}

void BuildingCreatorComponent::GenerateBuildings(PlanetSystem& planet) {
    std::map<std::string, ICountryBorder*> borders;
    // If two borders share a key, the later one is used.
    for (auto* b : planet.CountryBorders) borders[b->Key()] = b;
    auto regions = IndexRegions(planet);
    for (auto& [key, region] : regions) region->Buildings().clear();

    for (const auto& asset : planet.Units().BuildingData()) {
        const auto* entry = Entry(asset->Key());
        if (!entry) continue;
        MaskSampling::ForEachMarkedVertex(planet.CountryBorders, entry->GenerationTexture.get(), [&](ICountryBorder& border) {
            IRegion& region = RegionOf(regions, border);
            // The callback can run more than once for a border, so the lookup keeps a region to
            // one building of each type.
            if (!FirstOfKey(region, asset->Key())) region.Buildings().push_back(NewBuilding(asset->Key(), _defaultLevel));
        });
    }
    // A key that names no building type adds nothing and raises no error. Regions that already got
    // this building from its mask do not get a second one.
    if (_includeAllRegionsBuilding)
        if (auto all = TypeOf(planet.Units(), _allRegionsBuilding))
            for (auto& [key, region] : regions)
                if (!FirstOfKey(*region, all->Key())) region->Buildings().push_back(NewBuilding(all->Key(), _defaultLevel));

    // Placement waits until all buildings are in, because the angle between them depends on the
    // final count. A region whose border shows no mesh is passed over, and its new buildings stay
    // without a placement.
    for (auto& [key, region] : regions) {
        auto it = borders.find(key);
        if (it == borders.end()) throw std::runtime_error("Region " + key + " has no border object");
        UpdateTransformData(*region, *it->second);
    }
    if (!_debug) return;
    for (const auto& country : planet.Countries)
        for (const auto& region : country->Regions()) {
            for (const auto& b : region->Buildings()) Engine::Log::Message(b->Key());
            Engine::Log::Message("---");
        }
}

// Spreads the region's buildings evenly on a circle around its centre, all with the same rotation
// and scale. Returns false and changes nothing when there is no mesh to measure.
bool BuildingCreatorComponent::UpdateTransformData(IRegion& region, const ICountryBorder& border) const {
    const Engine::Mesh* mesh = MaskSampling::ShownMesh(border);
    if (!mesh || mesh->Vertices().empty()) return false;
    const glm::vec3 middle = region.MiddlePosition();
    // Normalising a zero vector would give NaN, so a middle at the origin gets a zero direction
    // instead.
    const glm::vec3 n = glm::length(middle) <= 0.00001f ? glm::vec3(0.0f) : glm::normalize(middle);

    glm::vec3 centre = middle;
    // From 13 vertices up the circle is centred on the vertex nearest the middle, which puts the
    // centre on the mesh itself. Smaller meshes use the middle as it is.
    if (mesh->VertexCount() >= 13) {
        float best = std::numeric_limits<float>::infinity();
        for (const auto& v : mesh->Vertices())
            if (float d = glm::distance(v, middle); d < best) best = d, centre = v;
    }
    const float s = RegionScale(*mesh);
    const glm::quat ring = MaskSampling::Facing(n, glm::vec3(-1, 0, 0));
    const glm::vec3 rotation = MaskSampling::EulerDegrees(MaskSampling::Facing(n, glm::vec3(0, 1, 0)));
    auto& buildings = region.Buildings();
    // Four buildings are 90 degrees apart, at 0, -90, -180 and -270. A single building stands at
    // angle 0 on the circle, not at its centre.
    const float step = buildings.empty() ? 0.0f : 360.0f / float(buildings.size());
    const float radius = 0.3f * s;
    float angle = 0.0f;
    for (const auto& b : buildings) {
        float a = glm::radians(angle);
        glm::vec3 p = centre + ring * glm::vec3(radius * std::cos(a), radius * std::sin(a), 0.0f);
        // Each building gets a record of its own, so moving one later does not move the others. A
        // pointer kept to an old record no longer follows the building.
        b->SetTransformData(std::make_shared<TransformData>(p, rotation, glm::vec3(s)));
        angle -= step;
    }
    return true;
}

// Changes the scale inside the existing records and leaves positions and rotations alone.
// Buildings without a placement are skipped, as are borders without a level 0 mesh.
void BuildingCreatorComponent::ResetBuildingsScales(PlanetSystem& planet) {
    auto regions = IndexRegions(planet);
    for (auto* border : planet.CountryBorders) {
        const Engine::Mesh* mesh = MaskSampling::LevelMesh(*border, 0);
        if (!mesh) continue;
        float s = RegionScale(*mesh);
        for (const auto& b : RegionOf(regions, *border).Buildings())
            if (b->GetTransformData()) b->GetTransformData()->Scale = glm::vec3(s);
    }
}

// Adds what the masks show and a region lacks; existing buildings keep their level and placement.
// Types are handled in table order, so earlier ones take the limited places first.
void BuildingCreatorComponent::UpdateBuildings(PlanetSystem& planet) {
    auto regions = IndexRegions(planet);
    for (const auto& asset : planet.Units().BuildingData()) {
        const auto* entry = Entry(asset->Key());
        if (!entry) continue;
        const bool factory = IsFactory(asset.get());
        MaskSampling::ForEachMarkedVertex(planet.CountryBorders, entry->GenerationTexture.get(), [&](ICountryBorder& border) {
            IRegion& region = RegionOf(regions, border);
            if (FirstOfKey(region, asset->Key())) return;
            int others = 0;  // a region takes at most four buildings besides its factories
            for (const auto& b : region.Buildings()) {
                auto type = TypeOf(planet.Units(), b->Key());
                // A building of unknown type takes up one of the four places too.
                if (!type || !IsFactory(type.get())) ++others;
            }
            // With four other buildings a fifth is refused, but a factory is still added.
            if (others >= 4 && !factory) return;
            auto building = NewBuilding(asset->Key(), 0);
            auto& list = region.Buildings();
            if (list.empty()) {
                // The first building has no neighbour to stand beside, so it gets a fixed
                // placement unrelated to the region. UpdateBuildingsPositions can then move it
                // onto the surface.
                building->SetTransformData(std::make_shared<TransformData>(glm::vec3(0.1f), glm::vec3(0.0f), glm::vec3(1.0f)));
            } else {
                // The upper bound is exclusive, so the index is valid as long as the list is not
                // empty, which the branch above ensures.
                auto& anchor = list[size_t(Engine::Random::Global().Range(0, int(list.size())))];
                TransformData at = anchor->GetTransformData() ? *anchor->GetTransformData() : TransformData();
                building->SetTransformData(Beside(at));
            }
            list.push_back(building);
        });
    }
}

// Works in two passes: the first adds the factories that the masks show and a region lacks, the
// second places factories by the region's other buildings. The second needs the first to be
// complete, as it shares those buildings out among all factories of the region.
void BuildingCreatorComponent::UpdateFactoriesTypes(PlanetSystem& planet) {
    auto regions = IndexRegions(planet);
    for (const auto& asset : planet.Units().BuildingData()) {
        if (!IsFactory(asset.get())) continue;
        const auto* entry = Entry(asset->Key());
        if (!entry) continue;
        MaskSampling::ForEachMarkedVertex(planet.CountryBorders, entry->GenerationTexture.get(), [&](ICountryBorder& border) {
            IRegion& region = RegionOf(regions, border);
            if (FirstOfKey(region, asset->Key())) return;
            auto b = NewBuilding(asset->Key(), 0);
            // Only a temporary placement, which the second pass replaces.
            b->SetTransformData(std::make_shared<TransformData>(glm::vec3(0.1f), glm::vec3(0.0f), glm::vec3(0.0f)));
            region.Buildings().push_back(b);
        });
    }

    for (const auto& region : planet.Regions) {
        std::vector<std::shared_ptr<GenerationBuildingData>> factories, others;
        for (const auto& b : region->Buildings()) {
            auto type = TypeOf(planet.Units(), b->Key());
            if (!type) throw std::runtime_error("Building " + b->Key() + " of " + region->Key() + " names no building type");
            if (IsFactory(type.get())) factories.push_back(type);
            else if (std::find(others.begin(), others.end(), type) == others.end()) others.push_back(type);
        }
        if (factories.empty()) continue;
        if (others.empty()) throw std::runtime_error("Region " + region->Key() + " has factories but no other building");
        size_t k = 0;
        // The first factories take the spots of the other buildings one to one; the rest go beside
        // them in turn. With others A and B and five factories, the first two stand at A and B,
        // the third beside A, the fourth beside B and the fifth beside A again.
        for (size_t i = 0; i < factories.size(); ++i) {
            auto f = FirstOfKey(*region, factories[i]->Key());
            auto s = FirstOfKey(*region, others[i < others.size() ? i : k]->Key());
            // Both branches below read this placement, so a building without one is given one
            // first.
            if (!s->GetTransformData())
                s->SetTransformData(std::make_shared<TransformData>(glm::vec3(0.01f), glm::vec3(0.0f), glm::vec3(0.0f)));
            if (i < others.size()) {
                // The record is copied, not shared; otherwise moving the factory would move the
                // other building too.
                f->SetTransformData(std::make_shared<TransformData>(*s->GetTransformData()));
            } else {
                f->SetTransformData(Beside(*s->GetTransformData()));
                if (++k == others.size()) k = 0;
            }
        }
    }
}

// Keeps a building when at least one uv of its region's level 0 mesh is marked in the type's mask.
// A type without a mask entry, or a region without that mesh, gives no such mark, and the building
// goes.
void BuildingCreatorComponent::RemoveNoMapBuildings(PlanetSystem& planet) {
    std::map<std::string, ICountryBorder*> borders;
    for (auto* b : planet.CountryBorders) borders[b->Key()] = b;
    const auto& table = planet.Units().BuildingsDictionary();
    for (const auto& region : planet.Regions) {
        auto it = borders.find(region->Key());
        if (it == borders.end()) throw std::runtime_error("Region " + region->Key() + " has no border object");
        const Engine::Mesh* mesh = MaskSampling::LevelMesh(*it->second, 0);
        auto& list = region->Buildings();
        std::vector<std::shared_ptr<IBuilding>> kept;
        for (const auto& b : list) {
            auto type = table.find(b->Key());
            if (type == table.end()) throw std::runtime_error("Building " + b->Key() + " names no building type");
            // This one type stays whatever the masks show.
            bool keep = type->second->Key() == _grailBuilding;
            if (!keep)
                if (const auto* entry = Entry(type->second->Key()); entry && mesh)
                    for (const auto& uv : mesh->UV())
                        if (MaskSampling::Marked(entry->GenerationTexture.get(), uv)) {
                            keep = true;
                            break;
                        }
            if (keep) kept.push_back(b);
        }
        // The survivors keep their order. The list is replaced only after the loop, since erasing
        // during it would invalidate the iteration, and an unknown type throws before this region
        // loses anything.
        list = std::move(kept);
    }
}

// Indexes planet.Regions rather than the countries' lists. A repeated key does not throw here: the
// later region is used.
void BuildingCreatorComponent::UpdateBuildingsPositions(PlanetSystem& planet) {
    std::map<std::string, std::shared_ptr<IRegion>> regions;
    for (const auto& r : planet.Regions) regions[r->Key()] = r;
    for (auto* border : planet.CountryBorders) {
        auto it = regions.find(border->Key());
        if (it == regions.end()) throw std::runtime_error("Border " + border->Key() + " names no region");
        UpdateRegionBuildingsPositions(*it->second, *border, planet);
    }
}

// Casts a grid of rays at the region from outside, keeps the hits on its own border and gives each
// building a random one. Rotation and scale stay as they are.
void BuildingCreatorComponent::UpdateRegionBuildingsPositions(IRegion& region, const ICountryBorder& countryBorder,
                                                              PlanetSystem& planet) {
    // A non-positive step would never leave the scan.
    if (!(_buildingsDistanceScale > 0.0f)) throw std::runtime_error("The building distance scale must be above 0");
    auto& buildings = region.Buildings();
    // The largest scale component among the buildings sets the spacing. All placements are checked
    // here, before any position is written.
    float g = 0.0f;
    for (const auto& b : buildings) {
        if (!b->GetTransformData()) throw std::runtime_error("Building " + b->Key() + " of " + region.Key() + " has no placement");
        const glm::vec3& s = b->GetTransformData()->Scale;
        g = std::max({g, s.x, s.y, s.z});
    }
    // With no buildings or only zero scales the step would be 0 and the scan endless, so g falls
    // back to a value known to be above 0.
    if (g <= 0.0f) g = _buildingsDistanceScale;

    auto& planetTransform = planet.transform();
    const glm::vec3 centre = planetTransform.Position();
    const glm::vec3 middle = planetTransform.TransformPoint(region.MiddlePosition());
    // The frame's z axis points from the region's middle to the planet's centre, so x and y run
    // across the region.
    const glm::quat frame = MaskSampling::Facing(centre - middle, glm::vec3(0, 1, 0));
    const glm::quat toLocal = glm::inverse(frame);

    const Engine::Mesh* mesh = MaskSampling::LevelMesh(countryBorder, 0);
    if (!mesh || mesh->Vertices().empty()) return;
    auto& borderTransform = countryBorder.Object()->transform();
    // Starting from opposite infinities lets the first vertex set both corners.
    glm::vec2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    for (const auto& v : mesh->Vertices()) {
        // Vertices go through the border's own transform to world space, then into the frame
        // relative to the middle, where the grid is laid.
        glm::vec3 local = toLocal * (borderTransform.TransformPoint(v) - middle);
        lo = glm::min(lo, glm::vec2(local)), hi = glm::max(hi, glm::vec2(local));
    }

    const float step = g * _buildingsDistanceScale;
    // The padding comes off all four sides. A box narrower than twice the padding yields no rays,
    // and the buildings stay where they are.
    const float pad = g * _borderPaddingScale;
    const glm::vec3 forward = frame * glm::vec3(0, 0, 1);
    std::vector<Engine::RaycastHit> hits;
    // From 0 to 1 with padding 0.2 and step 0.25, x takes the values 0.2, 0.45 and 0.7.
    for (float x = lo.x + pad; x < hi.x - pad; x += step)
        for (float y = lo.y + pad; y < hi.y - pad; y += step) {
            // The ray starts one unit out from the middle's plane and points inward, toward the
            // planet's centre.
            Engine::Ray ray{middle + frame * glm::vec3(x, y, -1.0f), forward};
            auto hit = Engine::Physics::Raycast(ray);
            // The box also covers ground beyond the region's outline, so a hit on another object
            // is dropped.
            if (hit && hit->gameObject() == countryBorder.Object()) hits.push_back(*hit);
        }
    // Keeps a circle of two steps around the middle free of buildings: with a step of 0.1, points
    // closer than 0.2 are removed.
    std::erase_if(hits, [&](const Engine::RaycastHit& h) { return glm::distance(h.point, middle) < 2.0f * step; });

    for (const auto& b : buildings) {
        // With more buildings than points, the remaining ones keep their old positions.
        if (hits.empty()) break;
        size_t pick = size_t(Engine::Random::Global().Range(0, int(hits.size())));
        const auto& hit = hits[pick];
        // Triangles face either way; lift toward the side the ray came from.
        glm::vec3 normal = glm::dot(hit.normal, forward) > 0.0f ? -hit.normal : hit.normal;
        // Hits are in world space but placements are relative to the planet, so the lifted point
        // is converted back.
        b->GetTransformData()->Position = planetTransform.InverseTransformPoint(hit.point + normal * _normalScale);
        // Removing the point keeps two buildings from sharing it. This has to come last, because
        // hit refers to an element of this vector.
        hits.erase(hits.begin() + std::ptrdiff_t(pick));
    }
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::BuildingCreatorComponent, "TQ.Gameplay.Planet.BuildingCreatorComponent",
            TQ::Gameplay::Planet::IPlanetComponent);
