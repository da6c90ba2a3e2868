#pragma once
// A country record: an ordered region list, a capital by key and display data.
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "world/Countries/ICountry.h"

class Country : public Engine::Object, public ICountry {
public:
    Country() = default;
    Country(std::string countryName, std::string countryKey, std::shared_ptr<Engine::Sprite> countryFlag);
    ~Country() override;
    // Deep copy: regions copied, capital key kept, no cached capital, not subscribed.
    static std::shared_ptr<Country> CopyFrom(const Country& country);
    // Authored form: "_countryName", "_countryKey", "_capitalKey", "_countryFlag" (a sprite
    // reference or an image resource path), "_color", "_middlePosition", "_countryRegions".
    static std::shared_ptr<Country> FromJson(const Engine::Json& json);

    const std::string& Key() const override { return _countryKey; }
    const std::string& Name() const override { return _countryName; }
    std::shared_ptr<Engine::Sprite> Flag() const override { return _countryFlag; }
    // Resolves the authored reference (an atlas sprite or an image resource) once.
    std::shared_ptr<Engine::Sprite> LoadFlag() override;
    const std::string& FlagReference() const { return _flagReference; }
    const glm::vec4& Color() const override { return _color; }
    const glm::vec3& MiddlePosition() const override { return _middlePosition; }
    const std::string& CapitalKey() const { return _capitalKey; }
    std::shared_ptr<IRegion> Capital() const override;
    const std::vector<std::shared_ptr<IRegion>>& Regions() const override { return _countryRegions; }
    std::shared_ptr<IRegion> GetRegion(const std::string& key) const override;
    bool Subscribed() const { return _subscribed; }

    void SetName(const std::string& name) override { _countryName = name; }
    void SetFlag(std::shared_ptr<Engine::Sprite> flag) override;
    void SetColor(const glm::vec4& color) override { _color = color; }
    void SetMiddlePosition(const glm::vec3& position) override { _middlePosition = position; }
    void SetCapital(std::shared_ptr<IRegion> region) override;
    // Changes the key only; the cached capital stays until the key is cleared.
    void SetCapitalKey(const std::string& key) { _capitalKey = key; }
    // Stores Capital() as the cache and its key as the capital key; returns it. The load
    // of saved records settles capitals between key changes, so that a cache it made
    // survives them.
    std::shared_ptr<IRegion> SettleCapital();
    void AddRegion(std::shared_ptr<IRegion> region) override;
    bool RemoveRegion(const std::shared_ptr<IRegion>& region) override;
    // Chains every region to the country (not their units).
    void SubscribeToRegions();
    void UpdateValues(const std::string& countryName, const std::string& countryKey, std::shared_ptr<Engine::Sprite> countryFlag);

    OnChangedEvent& OnChanged() override { return _onChanged; }

private:
    void Chain(IRegion& region);
    void Unchain(IRegion& region);

    std::string _countryName;
    std::string _countryKey;
    std::string _capitalKey;
    std::shared_ptr<Engine::Sprite> _countryFlag;
    std::string _flagReference;
    bool _flagResolved = false;
    glm::vec4 _color{1.0f};
    glm::vec3 _middlePosition{0.0f};
    std::vector<std::shared_ptr<IRegion>> _countryRegions;
    std::weak_ptr<IRegion> _capital;
    OnChangedEvent _onChanged;
    bool _subscribed = false;
    std::vector<std::pair<IRegion*, Engine::ListenerId>> _regionListeners;
};
