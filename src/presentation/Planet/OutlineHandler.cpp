/*
 * Turns region borders into line strips under the planet's "Outlines" object. Init builds one
 * strip per region, then CreateOutlineFor groups a country's explored regions into touching
 * blocks, drops the line pairs that two regions share, and has MergePairs order what is left into
 * one chain per block. CreateLine makes the strip object for both kinds, and the two maps keep
 * weak references to the strips by key. Init has to run first, because CreateLine gives up without
 * the parent it sets. The revision number rises with each build, so readers of the maps can tell
 * that strips were replaced.
 */
#include "presentation/Planet/OutlineHandler.h"

#include <glm/gtx/norm.hpp>

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/GeneratorUtils.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Services/PlanetPresentationServices.h"

namespace {

// A limit on the squared distance: positions closer than about 0.0032 (the root of 0.00001) count
// as the same point.
constexpr float SamePoint = 1e-5f;

// The limit must already be squared, which saves a root per test. The comparison is strict, so a
// limit of zero matches nothing, not even equal points.
bool Near(const glm::vec3& a, const glm::vec3& b, float squared) { return glm::distance2(a, b) < squared; }

// A string is handed to Material::Load, while an object fills a fresh material field by field. Any
// other JSON kind gives null, which Init passes on as no material.
std::shared_ptr<Engine::Material> ReadMaterial(const Engine::Json& j) {
    if (j.is_string()) return Engine::Material::Load(j.get<std::string>());
    if (!j.is_object()) return nullptr;
    auto m = std::make_shared<Engine::Material>();
    Engine::TypeRegistry::Instance().ReadFields(*m, j);
    return m;
}

}  // namespace

// Neighbouring lines share the Point object between them: the B of one is the A of the next. Fewer
// than two positions give no lines, and n positions give n - 1.
std::vector<Line> Line::GetLines(const std::vector<glm::vec3>& positions, const Engine::GameObject* parent) {
    std::vector<std::shared_ptr<Point>> points;
    points.reserve(positions.size());
    for (const auto& p : positions) {
        auto point = std::make_shared<Point>();
        point->Position = parent ? parent->transform().TransformPoint(p) : p;
        points.push_back(std::move(point));
    }
    std::vector<Line> lines;
    for (size_t i = 1; i < points.size(); ++i) lines.push_back(Line{points[i - 1], points[i]});
    return lines;
}

// Relies on the lines being chained, since it reads just the A of each line and the final B. Lines
// P0-P1 and P1-P2 give P0, P1, P2; a closed ring gives its first point again at the end.
std::vector<std::shared_ptr<Point>> Line::GetPoints(const std::vector<Line>& lines) {
    std::vector<std::shared_ptr<Point>> out;
    if (lines.empty()) return out;
    out.reserve(lines.size() + 1);
    for (const auto& l : lines) out.push_back(l.A);
    out.push_back(lines.back().B);
    return out;
}

std::vector<glm::vec3> Line::GetPointsList(const std::vector<Line>& lines) {
    std::vector<glm::vec3> out;
    for (const auto& p : GetPoints(lines)) out.push_back(p->Position);
    return out;
}

bool Line::EqualsTo(const Line& other, float distanceThreshold) const {
    // Near compares squared distances, so a threshold of 0.05 becomes 0.0025 here.
    float t = distanceThreshold * distanceThreshold;
    const glm::vec3 &a = A->Position, &b = B->Position, &c = other.A->Position, &d = other.B->Position;
    return (Near(a, c, t) && Near(b, d, t)) || (Near(a, d, t) && Near(b, c, t));
}

// True when the point sits on either end of the line, judged by position and not by pointer,
// because regions that meet hold separate Point objects for the same place.
bool Line::IsPointClosest(const Point& point) const {
    return Near(point.Position, A->Position, SamePoint) || Near(point.Position, B->Position, SamePoint);
}

namespace TQ::Gameplay::Planet {

ENGINE_TYPE(OutlineHandler, "TQ.Gameplay.Planet.OutlineHandler", IPlanetComponentInit);

void OutlineHandler::Reflect(Engine::TypeBuilder<OutlineHandler>& t) {
    t.Field("_cornerVertices", &OutlineHandler::_cornerVertices)
        .Field("_regionOutlineOpdacity", &OutlineHandler::_regionOutlineOpdacity)
        .Field("_countryDistanceThreshold", &OutlineHandler::_countryDistanceThreshold)
        .Field("_lengthThreshold", &OutlineHandler::_lengthThreshold);
    // The materials come in two JSON shapes, so they are read by hand. A missing key keeps the
    // current material, but a key with an unusable value replaces it with null.
    t.Custom([](OutlineHandler& h, const Engine::Json& j) {
        if (auto it = j.find("_regionOutlineMaterial"); it != j.end()) h._regionOutlineMaterial = ReadMaterial(*it);
        if (auto it = j.find("_countryOutlineMaterial"); it != j.end()) h._countryOutlineMaterial = ReadMaterial(*it);
    });
}

// The result points into Lines, so it is valid only until that vector changes.
const Line* OutlineHandler::CountryOutline::FindMatch(const Line& line, float distanceThreshold) const {
    for (const auto& l : Lines)
        if (l.EqualsTo(line, distanceThreshold)) return &l;
    return nullptr;
}

void OutlineHandler::Init(PlanetSystem& planet) {
    // The strips get copies of the configured materials, one shared by the region strips and one
    // by the country strips.
    _regionMaterial = _regionOutlineMaterial ? std::make_shared<Engine::Material>(*_regionOutlineMaterial) : nullptr;
    _countryMaterial = _countryOutlineMaterial ? std::make_shared<Engine::Material>(*_countryOutlineMaterial) : nullptr;
    Engine::GameObject* planetObject = planet.gameObject();
    Engine::Runtime& runtime = planetObject->runtime();
    // A helper object that CreateLine moves and turns to look down on an outline. It starts with
    // an identity transform under the planet, so its local position can be set straight from a
    // point in planet space.
    auto* rotator = runtime.CreateObject("OutlineRotator", planetObject);
    rotator->transform().SetLocalPosition(glm::vec3(0.0f));
    rotator->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    rotator->transform().SetLocalScale(glm::vec3(1.0f));
    _rotator = rotator;
    _regionOutlines.clear();
    _countryOutlines.clear();
    ++_revision;

    // Each event below rebuilds the whole country it names and ignores the region it carries,
    // because one region can join, split or reshape several blocks. The callbacks capture this, so
    // the handler has to outlive the subscriptions.
    planet.TryGetEntityComponent(_countryHandler);
    if (_countryHandler)
        _countryHandler->OnRegionTerritoryChanged += [this](const auto& country, const auto&) {
            if (country) CreateOutlineFor(country, true);
        };
    if (SystemHandler* systems = planet.Systems()) {
        auto inspections = SystemHandlerExtension::GetEntitiesOfType<IRegionInspection>(*systems);
        if (!inspections.empty())
            inspections.front()->OnRegionInspected() += [this](const auto& country, const auto&) {
                if (country) CreateOutlineFor(country, true);
            };
        auto players = SystemHandlerExtension::GetEntitiesOfType<Controllers::PlayerCountryHandler>(*systems);
        if (!players.empty())
            players.front()->OnPlayerCountryApproved += [this](const auto& country) {
                if (country) CreateOutlineFor(country, true);
            };
    }

    // An existing "Outlines" child is reused with the transform it has, while a new one starts as
    // identity. It must be set before the first CreateLine call below.
    Engine::GameObject* parent = planetObject->FindChild("Outlines");
    if (!parent) {
        parent = runtime.CreateObject("Outlines", planetObject);
        parent->transform().SetLocalPosition(glm::vec3(0.0f));
        parent->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        parent->transform().SetLocalScale(glm::vec3(1.0f));
    }
    _outlineParent = parent;
    if (!_countryHandler) return;

    const CountryExceptor& exceptor = planet.Exceptor();
    // Region strips use sorting order 0 and keep the vertex order they come with, as no winding
    // check is asked for. The country strips that follow use order 1.
    for (const auto& country : _countryHandler->Countries()) {
        if (!country || exceptor.IsVoidlisted(*country)) continue;
        for (const auto& region : country->Regions())
            if (region)
                if (auto* strip = CreateLine(_regionMaterial, region->OutlineVertices(), glm::vec4(0, 0, 0, 1), region->Key(),
                                             _regionOutlineOpdacity, 1.0f, 0, region->MiddlePosition(), false))
                    _regionOutlines[region->Key()] = strip;
    }
    // Nothing needs removing here, since the map of country strips was emptied above.
    for (const auto& country : _countryHandler->Countries())
        if (country && !exceptor.IsVoidlisted(*country)) CreateOutlineFor(country, false);
}

// Builds one looped strip from points in planet space and returns null only when the parent object
// is gone. With windingCheck, a clockwise outline is reversed first, so that strips end up with
// the same winding whichever way MergePairs walked them. Fewer than three points have no winding
// and skip that step.
Engine::LineRenderer* OutlineHandler::CreateLine(const std::shared_ptr<Engine::Material>& material,
                                                 std::vector<glm::vec3> points, const glm::vec4& color,
                                                 const std::string& name, float opacity, float width, int sortingOrder,
                                                 const glm::vec3& middle, bool windingCheck) {
    Engine::GameObject* parent = _outlineParent.Get();
    if (!parent) return nullptr;
    if (windingCheck && points.size() >= 3) {
        if (auto* rotator = _rotator.Get()) {
            // Seen from above the middle point, looking at the planet's centre.
            rotator->transform().SetLocalPosition(middle);
            Engine::GameObject* planetObject = rotator->Parent();
            glm::vec3 centre = planetObject ? planetObject->transform().Position() : glm::vec3(0.0f);
            glm::vec3 eye = rotator->transform().Position();
            // Looking almost straight along the y axis leaves that axis useless as an up
            // direction, so z takes over once the absolute dot product passes 0.999.
            glm::vec3 up = std::abs(glm::dot(glm::normalize(centre - eye), glm::vec3(0, 1, 0))) > 0.999f
                               ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            // With the middle on the planet's centre there is no direction to look in, so the
            // rotator keeps the rotation it had.
            if (glm::length2(centre - eye) > 1e-12f) rotator->transform().LookAt(centre, up);
            // The winding is judged from a sample of at most 60 consecutive points, starting
            // somewhere in the first half of the outline. This bounds the cost for long outlines.
            size_t start = size_t(_random.Range(0, int(points.size() / 2)));
            std::vector<glm::vec3> flat;
            for (size_t i = 0; i < 60 && start + i < points.size(); ++i) {
                glm::vec3 world = planetObject ? planetObject->transform().TransformPoint(points[start + i]) : points[start + i];
                // In the rotator's space the view runs along z, so dropping z flattens the outline
                // into the plane that the winding test needs.
                glm::vec3 local = rotator->transform().InverseTransformPoint(world);
                flat.emplace_back(local.x, local.y, 0.0f);
            }
            if (GeneratorUtils::IsClockwise(flat)) std::reverse(points.begin(), points.end());
        }
    }
    Engine::GameObject* object = parent->runtime().CreateObject(name, parent);
    object->transform().SetLocalPosition(glm::vec3(0.0f));
    object->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    object->transform().SetLocalScale(glm::vec3(1.0f));
    auto* line = object->AddComponent<Engine::LineRenderer>();
    // Points stay relative to the strip's object, so the strip follows the planet and any scale
    // put on the "Outlines" parent.
    line->SetUseWorldSpace(false);
    line->SetPositions(std::move(points));
    line->SetWidth(width);
    // Opacity scales all four channels, not just alpha. The black region colour (0, 0, 0, 1) at
    // 0.5 becomes (0, 0, 0, 0.5).
    glm::vec4 c = color * opacity;
    line->SetColors(c, c);
    // The renderer closes the ring, so the last point need not repeat the first.
    line->SetLoop(true);
    line->SetSharedMaterial(material);
    line->SetNumCornerVertices(_cornerVertices);
    line->SetSortingOrder(sortingOrder);
    return line;
}

// One pair of points within the threshold is enough, so regions that meet at a single corner
// belong to the same block.
bool OutlineHandler::HasMatches(const CountryOutline& outline, const std::vector<glm::vec3>& points) const {
    float t = _countryDistanceThreshold * _countryDistanceThreshold;
    for (const auto& p : Line::GetPoints(outline.Lines))
        for (const auto& q : points)
            if (glm::distance2(p->Position, q) < t) return true;
    return false;
}

// Rebuilds all strips of one country in four steps: remove the old ones, group the regions into
// blocks, cancel the inner borders, then chain and draw each block. Pass removePrevious when
// strips of this country may already be in the map.
void OutlineHandler::CreateOutlineFor(const std::shared_ptr<ICountry>& country, bool removePrevious) {
    if (!country) return;
    ++_revision;
    const std::string prefix = country->Key() + "_";
    if (removePrevious) {
        for (auto it = _countryOutlines.begin(); it != _countryOutlines.end();) {
            // Only "<key>_<index>": a longer key starting with this one keeps its strips.
            const std::string& k = it->first;
            bool own = k.size() > prefix.size() && k.compare(0, prefix.size(), prefix) == 0 &&
                       std::all_of(k.begin() + long(prefix.size()), k.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
            if (!own) { ++it; continue; }
            // The strip's object may already be gone, in which case only the map entry is dropped.
            if (auto* line = it->second.Get()) line->gameObject()->runtime().Destroy(line->gameObject());
            it = _countryOutlines.erase(it);
        }
    }

    std::vector<CountryOutline> outlines;
    // This is a working copy, so taking regions off the list leaves the country's own list alone.
    std::vector<std::shared_ptr<IRegion>> pending = country->Regions();
    glm::vec3 centre(0.0f);
    int count = 0;
    // Each pass takes one region off the list. A region that touches an existing block goes before
    // the first one in line, so a new block opens only when no pending region touches any block.
    // With A, B, C pending and only A and C touching, A opens block 0, C joins it, and B then
    // opens block 1.
    while (!pending.empty()) {
        std::shared_ptr<IRegion> item = pending.front();
        if (!item || !item->Explored()) {
            pending.erase(pending.begin());
            continue;
        }
        CountryOutline* target = nullptr;
        for (const auto& r : pending) {
            if (!r) continue;
            // The scan does not stop at a hit, so the last match found decides both the region and
            // its block.
            for (auto& o : outlines)
                if (HasMatches(o, r->OutlineVertices())) {
                    item = r;
                    target = &o;
                }
        }
        pending.erase(std::find(pending.begin(), pending.end(), item));
        // The explored test is repeated because the scan may have swapped the first region for
        // another one that was not tested.
        if (item->OutlineVertices().empty() || !item->Explored()) continue;
        auto lines = Line::GetLines(item->OutlineVertices());
        // Adds the closing side, which GetLines leaves out: four corners give three lines, and
        // this makes the fourth.
        if (!lines.empty()) lines.push_back(Line{lines.back().B, lines.front().A});
        if (!target) {
            outlines.push_back(CountryOutline{country->Color(), country->Key(), {}, {}});
            // The pointer stays valid for this pass, as the vector of blocks does not grow again
            // before it is used.
            target = &outlines.back();
        }
        target->Lines.insert(target->Lines.end(), lines.begin(), lines.end());
        centre += item->MiddlePosition();
        ++count;
    }

    for (auto& o : outlines) {
        for (size_t i = 0; i < o.Lines.size(); ++i) {
            size_t matches = 0, twin = 0;
            // A line always finds itself when the threshold is above zero. Two matches therefore
            // mean exactly one twin from another border, so both are inner and go. A line with no
            // twin is outer and stays, as does one with three or more matches.
            for (size_t j = 0; j < o.Lines.size(); ++j)
                if (o.Lines[i].EqualsTo(o.Lines[j], _countryDistanceThreshold)) {
                    ++matches;
                    if (j != i) twin = j;
                }
            if (matches == 2) {
                o.ToRemove.push_back(o.Lines[i]);
                o.ToRemove.push_back(o.Lines[twin]);
            }
        }
        // Removal waits until all lines are compared, since erasing earlier would hide a line from
        // its twin. Points are compared by pointer, so only the marked lines themselves go.
        std::erase_if(o.Lines, [&](const Line& l) {
            return std::any_of(o.ToRemove.begin(), o.ToRemove.end(), [&](const Line& r) { return r.A == l.A && r.B == l.B; });
        });
        MergePairs(o);
    }

    // The average over all used regions of the country serves every block as the viewpoint of the
    // winding check. The count is zero only when there are no blocks.
    glm::vec3 middle = count > 0 ? centre / float(count) : glm::vec3(0.0f);
    for (size_t i = 0; i < outlines.size(); ++i) {
        std::vector<glm::vec3> points = Line::GetPointsList(outlines[i].Lines);
        std::string key = prefix + std::to_string(i);
        if (auto* strip = CreateLine(_countryMaterial, std::move(points), outlines[i].Color, key, 1.0f, 1.0f, 1, middle, true))
            _countryOutlines[key] = strip;
    }
}

// Replaces the loose lines of a block with one open chain that visits each point at most once.
// Points at the same position are first reduced to one, then linked to their neighbours, then
// walked.
void OutlineHandler::MergePairs(CountryOutline& outline) const {
    std::vector<std::shared_ptr<Point>> points;
    auto listed = [&](const std::shared_ptr<Point>& p) {
        return std::any_of(points.begin(), points.end(), [&](const auto& q) { return Near(q->Position, p->Position, SamePoint); });
    };
    for (const auto& l : outline.Lines) {
        if (!listed(l.A)) points.push_back(l.A);
        if (!listed(l.B)) points.push_back(l.B);
    }
    for (auto& p : points) {
        p->Neighbours.clear();
        for (const auto& l : outline.Lines) {
            if (!l.IsPointClosest(*p)) continue;
            // The end that lies on the point itself is skipped, which leaves the far end of the
            // line as the neighbour.
            if (!Near(l.A->Position, p->Position, SamePoint)) p->Neighbours.push_back(l.A);
            if (!Near(l.B->Position, p->Position, SamePoint)) p->Neighbours.push_back(l.B);
        }
    }
    std::vector<Line> chain;
    if (points.empty()) {
        outline.Lines = std::move(chain);
        return;
    }
    // A ring can be walked from anywhere. For a square P0 to P3 the walk starts at P2 and goes P1,
    // P0, P3, giving three lines and so four positions for the strip.
    size_t index = points.size() / 2;
    std::shared_ptr<Point> current = points[index];
    points.erase(points.begin() + long(index));
    while (!points.empty()) {
        std::shared_ptr<Point> next;
        size_t nextIndex = 0;
        for (const auto& n : current->Neighbours) {
            for (size_t i = 0; i < points.size(); ++i)
                if (Near(points[i]->Position, n->Position, SamePoint)) {
                    next = points[i];
                    nextIndex = i;
                    break;
                }
            if (next) break;
        }
        if (!next) {
            // A dead end: jump to the last point left, when it is close enough.
            if (glm::distance2(points.back()->Position, current->Position) > _lengthThreshold) break;
            next = points.back();
            nextIndex = points.size() - 1;
        }
        chain.push_back(Line{current, next});
        points.erase(points.begin() + long(nextIndex));
        current = next;
    }
    outline.Lines = std::move(chain);
}

}  // namespace TQ::Gameplay::Planet
