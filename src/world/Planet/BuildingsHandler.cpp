/*
 * Creates an inactive scene object for each region building whose type is known, and changes
 * building levels when regions change hands or are inspected. The initial pass fills a list per
 * region key, then subscribes to the country handler and to the first inspection entity. Later
 * status changes go through the same placement path, so listeners hear of late buildings exactly
 * as they hear of the first ones. The type dictionary fetched at the start is the basis of both
 * placement and inspection.
 */
#include "world/Planet/BuildingsHandler.h"

#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Planet {

// Clears both containers before refilling them, but leaves existing scene objects and
// subscriptions alone, so a second call would add further ones.
void BuildingsHandler::Init(PlanetSystem& planet) {
    _parent = planet.gameObject();
    _generationBuildingData = planet.Units().BuildingsDictionary();
    _buildings.clear();
    _objects.clear();
    for (const auto& region : planet.Regions) {
        std::vector<BuildingData> list;
        for (const auto& building : region->Buildings()) Place(*region, building, list);
        _buildings[region->Key()] = std::move(list);
    }
    CountryHandler* handler = nullptr;
    // Subscribe only after the country handler has applied its saved records: it announces each of
    // them as a territory change, and RegionTerritoryChanged would put the levels just loaded back
    // to 0.
    if (planet.TryGetEntityComponent<CountryHandler>(handler) && handler) {
        handler->OnRegionTerritoryChanged += [this](auto c, auto r) { RegionTerritoryChanged(c, r); };
        handler->OnRegionStatusChanged += [this](auto c, auto r) { RegionStatusChanged(c, r); };
    }
    if (auto* systems = planet.Systems()) {
        auto inspections = SystemHandlerExtension::GetEntitiesOfType<IRegionInspection>(*systems);
        if (!inspections.empty()) inspections.front()->OnRegionInspected() += [this](auto c, auto r) { RegionInspected(c, r); };
    }
}

void BuildingsHandler::Place(const IRegion& region, const std::shared_ptr<IBuilding>& building, std::vector<BuildingData>& list) {
    auto type = _generationBuildingData.find(building->Key());
    // A building of an unknown type gets neither an object nor a list entry, and no event is
    // raised for it.
    if (type == _generationBuildingData.end() || !type->second) return;
    // The town hall ignores its stored placement. The new one is written to the building itself,
    // so whoever reads its transform data later sees the region's middle too.
    if (building->Key() == _townHallBuilding)
        building->SetTransformData(std::make_shared<TransformData>(region.MiddlePosition(), glm::vec3(0), glm::vec3(1) * _townHallScale));
    const auto& placement = building->GetTransformData();
    auto data = CreateBuilding(building, *type->second, placement ? *placement : TransformData(), _parent);
    list.push_back(data);
    Engine::GameObject* shown = data.Object->gameObject();
    // Listeners get the first child when the object has one, otherwise the object itself; the list
    // keeps the outer object's component either way.
    if (shown->ChildCount() > 0) shown = shown->Child(0);
    _onGenerated.Invoke(region.Key(), shown);
}

BuildingsHandler::BuildingData BuildingsHandler::CreateBuilding(const std::shared_ptr<IBuilding>& building,
                                                                const GenerationBuildingData& buildingData,
                                                                const TransformData& transformData, Engine::GameObject* parent) {
    Engine::Runtime& runtime = parent ? parent->runtime() : *Engine::Runtime::Current();
    std::string modelKey;
    if (auto* b = dynamic_cast<::Building*>(building.get())) modelKey = b->ModelKey();
    Engine::GameObject* object = nullptr;
    if (auto model = buildingData.GetPrefab(modelKey)) {
        object = runtime.Instantiate(*model, parent);
    } else {
        // A type without models still gets an object so that views and chunks can handle it.
        object = runtime.CreateObject(building->Key(), parent);
    }
    object->transform().SetLocalPosition(transformData.Position);
    object->transform().SetLocalScale(transformData.Scale * _scaleMultiplier);
    // The stored rotation is Euler angles in degrees, while glm builds the quaternion from
    // radians.
    glm::quat world = glm::quat(glm::radians(transformData.Rotation));
    object->transform().SetRotation(world);
    auto* sphere = object->GetComponent<SphereObject>();
    // A model may bring its own component; adding one only when it is missing avoids a second on
    // the same object.
    if (!sphere) sphere = object->AddComponent<SphereObject>();
    sphere->ExecuteRotate(false);
    object->SetActive(false);
    _objects.push_back(object);
    return BuildingData{building, sphere};
}

void BuildingsHandler::RegionTerritoryChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    // The losing side's announcement carries a null region and ends here. The country must really
    // hold the region, so only the new owner's announcement resets the levels.
    if (!region || !country || !country->GetRegion(region->Key())) return;
    for (const auto& b : region->Buildings()) b->SetLevel(0);
}

void BuildingsHandler::RegionStatusChanged(const std::shared_ptr<ICountry>&, const std::shared_ptr<IRegion>& region) {
    if (!region) return;
    auto entry = _buildings.find(region->Key());
    if (entry == _buildings.end()) return;
    // Walks a copy, because Place raises an event whose listeners might change the region's
    // buildings during the loop.
    for (const auto& building : std::vector(region->Buildings())) {
        bool known = false;
        // Buildings are compared by key, so one whose type already has an object in this region is
        // not placed again.
        for (const auto& d : entry->second) known = known || d.Building->Key() == building->Key();
        if (!known) Place(*region, building, entry->second);
    }
}

void BuildingsHandler::RegionInspected(const std::shared_ptr<ICountry>&, const std::shared_ptr<IRegion>& region) {
    if (!region) return;
    int coin = Engine::Random::Global().Range(0, 2);
    auto entry = _buildings.find(region->Key());
    if (entry != _buildings.end()) {
        for (const auto& d : entry->second) {
            auto type = _generationBuildingData.find(d.Building->Key());
            if (type == _generationBuildingData.end()) continue;
            bool factory = dynamic_cast<GenerationFactoryData*>(type->second.get()) != nullptr;
            // Coin 1 raises the buildings that are not factories to level 1, coin 0 raises the
            // factories. The other group keeps its level.
            if ((coin == 1) != factory) d.Building->SetLevel(1);
        }
    }
    // Enemy buildings are not chained to their region.
    region->TriggerChangeEvent();
}

void BuildingsHandler::Reflect(Engine::TypeBuilder<BuildingsHandler>& t) {
    t.Field("_scaleMultiplier", &BuildingsHandler::_scaleMultiplier)
        .Field("_townHallScale", &BuildingsHandler::_townHallScale)
        .Field("_townHallBuilding", &BuildingsHandler::_townHallBuilding);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::BuildingsHandler, "TQ.Gameplay.Planet.BuildingsHandler",
            TQ::Gameplay::Planet::IPlanetComponentInit, TQ::Gameplay::Planet::IChunkHandle);
