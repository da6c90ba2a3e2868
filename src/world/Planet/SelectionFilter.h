#pragma once
// The planet's stack of selection filters: CountryHandler asks it before every selection,
// the presentation redraws borders when it changes. It belongs to its planet component
// (SelectionFilter::Of finds it); every planet start empties it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/scene/WeakRef.h"
#include "world/Planet/IPlanetComponent.h"

class SystemHandler;

namespace TQ::Gameplay::Planet {

class BaseFilter {
public:
    virtual ~BaseFilter() = default;
    virtual bool Check(const std::string& countryKey, const std::string& regionKey, SystemHandler* systems) = 0;
    // The regions this filter highlights, or none.
    virtual std::optional<std::vector<std::string>> GetRegions(SystemHandler* systems) = 0;
    virtual std::shared_ptr<Engine::Material> GetBorderMaterial() = 0;
};

class SelectionFilter : public Engine::Object,
                        public Engine::Tracked,
                        public IPlanetComponentInit,
                        public IPlanetComponentDisable {
public:
    using FilterList = std::vector<std::shared_ptr<BaseFilter>>;
    // The stack of the planet listed in these systems, or of this planet; null without one.
    static SelectionFilter* Of(SystemHandler* systems);
    static SelectionFilter* Of(PlanetSystem& planet);

    Engine::Event<const FilterList&> OnFiltersChanged;

    // A new empty stack at every planet start.
    void Init(PlanetSystem& planet) override;
    // Drops every listener; the filters stay.
    void Disable(PlanetSystem& planet) override;

    const FilterList& Filters() const { return _filters; }
    // True with an empty stack; otherwise every filter is asked, also after a refusal.
    bool Check(const std::string& countryKey, const std::string& regionKey, SystemHandler* systems) const;
    std::shared_ptr<BaseFilter> AddFilter(std::shared_ptr<BaseFilter> filter);
    // Removes every T (derived ones too) and announces, also when nothing was removed.
    template <class T>
    void RemoveFilter() {
        std::erase_if(_filters, [](const std::shared_ptr<BaseFilter>& f) { return dynamic_cast<T*>(f.get()) != nullptr; });
        OnFiltersChanged.Invoke(_filters);
    }
    template <class T>
    std::shared_ptr<T> GetFilter() const {
        for (const auto& f : _filters)
            if (auto t = std::dynamic_pointer_cast<T>(f)) return t;
        return nullptr;
    }
    void TriggerChangeEvent() { OnFiltersChanged.Invoke(_filters); }

private:
    FilterList _filters;
};

// Highlights the explored regions of every other country.
class EnemyRegionFilter : public BaseFilter {
public:
    EnemyRegionFilter(std::string playerCountryKey, std::shared_ptr<Engine::Material> material)
        : _playerCountry(std::move(playerCountryKey)), _borderMaterial(std::move(material)) {}
    bool Check(const std::string&, const std::string&, SystemHandler*) override { return true; }
    std::optional<std::vector<std::string>> GetRegions(SystemHandler* systems) override;
    std::shared_ptr<Engine::Material> GetBorderMaterial() override { return _borderMaterial; }

private:
    std::string _playerCountry;
    std::shared_ptr<Engine::Material> _borderMaterial;
};

// Factory regions with troops and power.
class FactoryRegionFilter : public BaseFilter {
public:
    FactoryRegionFilter(bool ignoreEnemies, std::shared_ptr<Engine::Material> material)
        : _ignoreEnemies(ignoreEnemies), _borderMaterial(std::move(material)) {}
    bool Check(const std::string& countryKey, const std::string& regionKey, SystemHandler* systems) override;
    std::optional<std::vector<std::string>> GetRegions(SystemHandler* systems) override;
    std::shared_ptr<Engine::Material> GetBorderMaterial() override { return _borderMaterial; }

private:
    bool _ignoreEnemies;
    std::shared_ptr<Engine::Material> _borderMaterial;
};

// Only existing regions that are not explored.
class UnexploredRegionFilter : public BaseFilter {
public:
    bool Check(const std::string& countryKey, const std::string& regionKey, SystemHandler* systems) override;
    std::optional<std::vector<std::string>> GetRegions(SystemHandler*) override { return std::nullopt; }
    std::shared_ptr<Engine::Material> GetBorderMaterial() override { return nullptr; }
};

// Lets everything through and marks the unexplored regions.
class VisualUnexploredRegionFilter : public BaseFilter {
public:
    explicit VisualUnexploredRegionFilter(std::shared_ptr<Engine::Material> material) : _material(std::move(material)) {}
    bool Check(const std::string&, const std::string&, SystemHandler*) override { return true; }
    std::optional<std::vector<std::string>> GetRegions(SystemHandler* systems) override;
    std::shared_ptr<Engine::Material> GetBorderMaterial() override { return _material; }

private:
    std::shared_ptr<Engine::Material> _material;
};

// Only the listed regions; everything while the list is empty.
class WhiteListFilter : public BaseFilter {
public:
    explicit WhiteListFilter(std::string key) : _whiteList{std::move(key)} {}
    bool Check(const std::string& countryKey, const std::string& regionKey, SystemHandler* systems) override;
    std::optional<std::vector<std::string>> GetRegions(SystemHandler*) override { return _whiteList; }
    std::shared_ptr<Engine::Material> GetBorderMaterial() override { return nullptr; }

    void AddKey(const std::string& key) { _whiteList.push_back(key); }
    void RemoveKey(const std::string& key);
    void Clear() { _whiteList.clear(); }

private:
    std::vector<std::string> _whiteList;
};

}  // namespace TQ::Gameplay::Planet
