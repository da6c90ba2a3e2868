/*
 * Fills regions with armies where a type's mask marks their border mesh, and sets army levels and
 * base power. GenerateArmies starts by emptying the army lists, so RandomLevels has to run after
 * it to have any effect on the new armies. The two power methods do not look at armies, and each
 * overwrites the power set by the other. Results are written to the live regions as the loops run,
 * so an exception leaves the earlier ones in place.
 */
#include "world/Generation/ArmyCreatorComponent.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "world/Countries/Unit.h"
#include "world/Generation/MaskSampling.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Services/PlanetPresentationServices.h"
#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Planet {

namespace {

// Every region of every country by key; a key listed twice is a data error.
std::map<std::string, std::shared_ptr<IRegion>> IndexRegions(const PlanetSystem& planet) {
    // The map shares the regions with their countries, so changes made through it reach the live
    // planet.
    std::map<std::string, std::shared_ptr<IRegion>> byKey;
    for (const auto& country : planet.Countries)
        for (const auto& region : country->Regions())
            if (!byKey.emplace(region->Key(), region).second)
                throw std::runtime_error("Region key " + region->Key() + " is listed twice");
    return byKey;
}

bool HasArmy(IRegion& region, const std::string& key) {
    for (const auto& army : region.Armies())
        if (army->Key() == key) return true;
    return false;
}

}  // namespace

std::vector<std::string> ArmyCreatorComponent::Names() {
    std::vector<std::string> names;
    // Balance assets carry no name of their own: their name is their key.
    const UnitLoader units;  // the authored tables
    for (const auto& army : units.ArmyData()) names.push_back(army->Key());
    return names;
}

// Rounding to text groups nearly equal greys: 0.2501, 0.2504 and 0.7 count as "0.250" twice and
// "0.700" once, giving 0.25. An average would instead give a grey that no pixel has.
float ArmyCreatorComponent::RegionGrey(const Engine::Texture2D& texture, const std::vector<glm::vec2>& uvs) {
    std::map<std::string, int> counts;
    std::vector<std::string> order;
    for (const auto& uv : uvs) {
        glm::vec4 c = MaskSampling::Pixel(texture, uv);
        std::string text = Engine::Format::Number(0.299 * c.r + 0.587 * c.g + 0.114 * c.b, "0.000");
        // Texts are listed in the order they first appear, because the map sorts by text and could
        // not settle a tie by first sight.
        if (counts[text]++ == 0) order.push_back(text);
    }
    std::string best = "0";
    int bestCount = 0;
    for (const auto& text : order)  // first seen wins a tie
        if (counts[text] > bestCount) best = text, bestCount = counts[text];
    return std::stof(best);
}

void ArmyCreatorComponent::GenerateArmies(PlanetSystem& planet) {
    auto regions = IndexRegions(planet);
    // All lists are emptied first, so a region whose border shows no mask ends up without armies.
    for (auto& [key, region] : regions) region->Armies().clear();
    for (const auto& asset : planet.Units().ArmyData()) {
        const VisualBuildingData* entry = nullptr;
        for (const auto& e : _armiesData)
            if (e.Type == asset->Key()) {
                entry = &e;
                break;
            }
        // A type without an entry is skipped. When several entries name the same type, the first
        // one counts.
        if (!entry) continue;
        for (auto* border : planet.CountryBorders) {
            const Engine::Mesh* mesh = MaskSampling::ShownMesh(*border);
            if (!mesh) continue;
            for (const auto& uv : mesh->UV()) {
                // IncludeToAll skips the mask test but not the mesh: a border without a mesh or
                // without uvs still gets no army.
                if (!entry->IncludeToAll && !MaskSampling::Marked(entry->GenerationTexture.get(), uv)) continue;
                auto it = regions.find(border->Key());
                if (it == regions.end())
                    throw std::runtime_error("Border " + border->Key() + " names no region");
                // Many uvs of one border can be marked; this check keeps it to one army of each
                // type.
                if (HasArmy(*it->second, asset->Key())) continue;
                auto army = std::make_shared<Army>(asset->Key());
                army->SilentSetLevel(_defaultLevel);
                it->second->Armies().push_back(army);
            }
        }
    }
    if (!_debug) return;
    for (const auto& country : planet.Countries)
        for (const auto& region : country->Regions()) {
            for (const auto& army : region->Armies()) Engine::Log::Message(army->Key());
            Engine::Log::Message("---");
        }
}

void ArmyCreatorComponent::RandomLevels(PlanetSystem& planet) {
    const auto& table = planet.Units().ArmyData();
    for (const auto& region : planet.Regions)
        for (const auto& army : region->Armies()) {
            std::shared_ptr<GenerationArmyData> type;
            for (const auto& t : table)
                if (t->Key() == army->Key()) {
                    type = t;
                    break;
                }
            if (!type) throw std::runtime_error("Army " + army->Key() + " names no army type");
            // The upper bound is exclusive: a maximum of 5 gives levels 0 to 4.
            army->SilentSetLevel(Engine::Random::Global().Range(0, type->MaxLevel()));
        }
}

void ArmyCreatorComponent::RandomArmyPower(PlanetSystem& planet) {
    // Integer division drops the last digit: a draw of 437 becomes 43, then 430.
    for (const auto& region : planet.Regions)
        region->SetArmyPower(Engine::Random::Global().Range(_defaultArmyPower.x, _defaultArmyPower.y) / 10 * 10);
}

void ArmyCreatorComponent::GenerateArmyPowerFromTexture(PlanetSystem& planet) {
    for (const auto& region : planet.Regions) {
        ICountryBorder* border = nullptr;
        for (auto* b : planet.CountryBorders)
            if (b->Key() == region->Key()) {
                border = b;
                break;
            }
        // A region without a border keeps the power it had.
        if (!border) continue;
        const Engine::Mesh* mesh = MaskSampling::LevelMesh(*border, 0);
        // Without a texture or a mesh the grey is 0, which counts as black and gives full power.
        float grey = (_armyTexture && mesh) ? RegionGrey(*_armyTexture, mesh->UV()) : 0.0f;
        float m = Engine::Random::Global().Range(_armyMultiplierRange.x, _armyMultiplierRange.y);
        // Truncated to a multiple of 10: with a maximum of 12000, multiplier 1 and grey 0.333,
        // 12000 * 0.667 / 10 is 800.4, so the power is 8000.
        region->SetArmyPower(int(std::trunc(_maxTextureArmyPower * m * (1.0f - grey) / 10.0f)) * 10);
    }
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::ArmyCreatorComponent, "TQ.Gameplay.Planet.ArmyCreatorComponent",
            TQ::Gameplay::Planet::IPlanetComponent);
