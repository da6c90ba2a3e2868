/*
 * Builds a small planet in memory, so that generator tests need no asset files. SetUp makes a
 * planet with one country and unit tables; a test then calls AddRegion for each region it needs,
 * often with vertices from Circle. A region is entered in the country, in the planet's region list
 * and, through its border, in the border list, and the shared key ties these together. Solid and
 * Asset supply textures and table entries.
 */
#pragma once
// A hand-made planet for the generators: regions with border objects whose meshes the
// test shapes, and small unit tables installed directly.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshFilter.h"
#include "engine/scene/Runtime.h"
#include "world/Countries/Country.h"
#include "world/Countries/Region.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"
#include "support/PlainPlanetMeshes.h"

namespace GeneratorTest {

using namespace TQ::Gameplay::Planet;

// Opaque RGBA, four bytes a pixel, so the default 4 by 4 texture holds 64 bytes. Channels are
// narrowed to a byte: 256 would wrap to 0.
inline std::shared_ptr<Engine::Texture2D> Solid(int r, int g, int b, int w = 4, int h = 4) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 255});
    return std::make_shared<Engine::Texture2D>(w, h, std::move(px));
}

// The type name picks the class that is created, while T is only the pointer type it is held by.
// That lets a GenerationFactoryData sit in a list of GenerationBuildingData and still be found by
// a dynamic cast.
template <class T>
std::shared_ptr<T> Asset(const char* type, Engine::Json fields) {
    return std::shared_ptr<T>(Engine::TypeRegistry::Instance().CreateAs<T>(type, fields));
}

class GeneratorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto* object = runtime.CreateObject("Planet");
        planet = object->AddComponent<PlanetSystem>();
        country = std::make_shared<Country>("Testland", "TL", nullptr);
        planet->Countries.push_back(country);
        // Replaces the whole unit table. The three factories all produce INFANTRY, so no factory
        // refers to an army missing from the list; ENEMY is an army that no factory makes.
        planet->Units() = UnitLoader(
            {Asset<GenerationArmyData>("GenerationArmyData", {{"_key", "INFANTRY"}, {"_maxLevel", 10}}),
             Asset<GenerationArmyData>("GenerationArmyData", {{"_key", "ENEMY"}, {"_maxLevel", 1}})},
            {Asset<GenerationBuildingData>("GenerationBuildingData", {{"_key", "TOWN_HALL"}, {"_maxLevel", 10}}),
             Asset<GenerationBuildingData>("GenerationBuildingData", {{"_key", "FARM"}, {"_maxLevel", 10}}),
             Asset<GenerationBuildingData>("GenerationBuildingData", {{"_key", "MINE"}, {"_maxLevel", 10}}),
             Asset<GenerationBuildingData>("GenerationFactoryData", {{"_key", "BARRACKS"}, {"_armyKey", "INFANTRY"}}),
             Asset<GenerationBuildingData>("GenerationFactoryData", {{"_key", "TANK_FACTORY"}, {"_armyKey", "INFANTRY"}}),
             Asset<GenerationBuildingData>("GenerationFactoryData", {{"_key", "AIRFIELD"}, {"_armyKey", "INFANTRY"}})});
    }

    // A region at middle whose border mesh has the given vertices, each with texture coordinate uv.
    std::shared_ptr<Region> AddRegion(const std::string& key, glm::vec3 middle, std::vector<glm::vec3> vertices,
                                      glm::vec2 uv = {0.5f, 0.5f}) {
        // The country and the planet list hold the same Region object, so a change made through
        // the returned pointer is seen in both.
        auto region = std::make_shared<Region>(key);
        region->SetMiddlePosition(middle);
        country->AddRegion(region);
        planet->Regions.push_back(region);
        auto mesh = std::make_shared<Engine::Mesh>(key);
        // Has to come before SetVertices: that call moves the vertex list away, and its size is
        // needed here to give each vertex a coordinate.
        mesh->SetUV(std::vector<glm::vec2>(vertices.size(), uv));
        mesh->SetVertices(std::move(vertices));
        auto* object = runtime.CreateObject(key);
        object->AddComponent<Engine::MeshFilter>();
        auto* border = object->AddComponent<TestSupport::PlainCountryBorder>();
        // A single mesh, so borders made here have one level of detail.
        border->Initialize({mesh});
        border->regionKey = key;
        // Matches the code given to the country in SetUp; change both together.
        border->countryKey = "TL";
        planet->CountryBorders.push_back(border);
        return region;
    }

    // n vertices on a small circle around middle, in the plane facing it.
    static std::vector<glm::vec3> Circle(glm::vec3 middle, int n, float radius) {
        // middle must not be the origin, as it sets the axis the circle faces.
        glm::vec3 axis = glm::normalize(middle);
        // The helper direction switches from X to Y when the axis runs close to X, because a cross
        // product of near-parallel vectors has almost no length. For middle (5, 0, 0) Y is used,
        // giving a = (0, 0, 1) and b = (0, -1, 0).
        glm::vec3 a = glm::normalize(glm::cross(axis, std::abs(axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
        glm::vec3 b = glm::cross(axis, a);
        std::vector<glm::vec3> out;
        for (int i = 0; i < n; ++i) {
            // i stays below n, so the first point is not repeated at the end. With n = 4 around
            // (5, 0, 0) the first two points are (5, 0, radius) and about (5, -radius, 0).
            float t = 6.2831853f * float(i) / float(n);
            out.push_back(middle + radius * (std::cos(t) * a + std::sin(t) * b));
        }
        return out;
    }

    Engine::Runtime runtime;
    PlanetSystem* planet = nullptr;
    std::shared_ptr<Country> country;
};

}  // namespace GeneratorTest
