#pragma once
// Closed line strips on the planet: a thin dark one around every region, and a coloured one
// around each connected block of a country's explored regions, with the borders between the
// country's own regions taken out. A country's strips are rebuilt whenever its territory
// changes, one of its regions is surveyed, or the player approves it.
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/scene/WeakRef.h"
#include "world/Planet/IPlanetComponent.h"

class ICountry;
class IRegion;

namespace Engine {
class GameObject;
class LineRenderer;
}  // namespace Engine

struct Point {
    glm::vec3 Position{0.0f};
    std::vector<std::shared_ptr<Point>> Neighbours;
};

struct Line {
    std::shared_ptr<Point> A;
    std::shared_ptr<Point> B;

    // One point per position (taken to world space through parent when given), chained open.
    static std::vector<Line> GetLines(const std::vector<glm::vec3>& positions, const Engine::GameObject* parent = nullptr);
    // Every A in order, then the last B; empty for no lines.
    static std::vector<std::shared_ptr<Point>> GetPoints(const std::vector<Line>& lines);
    // The points of every line, as one list.
    static std::vector<glm::vec3> GetPointsList(const std::vector<Line>& lines);
    // Both ends coincide, in the same or the opposite direction.
    bool EqualsTo(const Line& other, float distanceThreshold) const;
    bool IsPointClosest(const Point& point) const;
};

namespace TQ::Gameplay::Planet {

class CountryHandler;

class OutlineHandler : public Engine::Object, public IPlanetComponentInit {
public:
    struct CountryOutline {
        glm::vec4 Color{1.0f};
        std::string Key;
        std::vector<Line> Lines;
        std::vector<Line> ToRemove;
        // The first line matching the given one within the threshold; null without one.
        const Line* FindMatch(const Line& line, float distanceThreshold) const;
    };
    using StripMap = std::map<std::string, Engine::WeakRef<Engine::LineRenderer>>;

    void Init(PlanetSystem& planet) override;
    void CreateOutlineFor(const std::shared_ptr<ICountry>& country, bool removePrevious);

    const StripMap& RegionOutlines() const { return _regionOutlines; }
    const StripMap& CountryOutlines() const { return _countryOutlines; }
    Engine::GameObject* OutlineParent() const { return _outlineParent.Get(); }
    // Counts the builds that changed the strip maps; readers redo their per-strip work on a change.
    std::uint64_t Revision() const { return _revision; }

    // Authoring and tests.
    void SetLengthThreshold(float squared) { _lengthThreshold = squared; }
    void SetMaterials(std::shared_ptr<Engine::Material> region, std::shared_ptr<Engine::Material> country) {
        _regionOutlineMaterial = std::move(region);
        _countryOutlineMaterial = std::move(country);
    }

    static void Reflect(Engine::TypeBuilder<OutlineHandler>& t);

private:
    Engine::LineRenderer* CreateLine(const std::shared_ptr<Engine::Material>& material, std::vector<glm::vec3> points,
                                     const glm::vec4& color, const std::string& name, float opacity, float width,
                                     int sortingOrder, const glm::vec3& middle, bool windingCheck);
    bool HasMatches(const CountryOutline& outline, const std::vector<glm::vec3>& points) const;
    void MergePairs(CountryOutline& outline) const;

    std::shared_ptr<Engine::Material> _regionOutlineMaterial;
    std::shared_ptr<Engine::Material> _countryOutlineMaterial;
    int _cornerVertices = 0;
    float _regionOutlineOpdacity = 0.5f;
    float _countryDistanceThreshold = 0.05f;
    float _lengthThreshold = 0.01f;
    std::shared_ptr<Engine::Material> _regionMaterial;
    std::shared_ptr<Engine::Material> _countryMaterial;
    Engine::WeakRef<Engine::GameObject> _rotator;
    Engine::WeakRef<Engine::GameObject> _outlineParent;
    StripMap _regionOutlines;
    StripMap _countryOutlines;
    std::uint64_t _revision = 0;
    CountryHandler* _countryHandler = nullptr;
    Engine::Random _random{0x0071};
};

}  // namespace TQ::Gameplay::Planet
