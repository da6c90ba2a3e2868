/*
 * Keeps a country's regions, resolves its capital and flag on demand, and passes region changes on
 * to the country's own listeners. With a capital key set, the lookup goes from the cached region
 * to the key and then to the first region. Each listener added to a region is recorded in
 * _regionListeners, so that it can be removed when the region leaves or the country is destroyed.
 */
#include "world/Countries/Country.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "world/Countries/JsonMath.h"
#include "world/Countries/Region.h"

using Engine::Json;

Country::Country(std::string countryName, std::string countryKey, std::shared_ptr<Engine::Sprite> countryFlag)
    : _countryName(std::move(countryName)), _countryKey(std::move(countryKey)), _countryFlag(std::move(countryFlag)),
      _flagResolved(true) {}

Country::~Country() {
    // The listeners capture this, so they must go before the country does. The region pointers are
    // still valid here because _countryRegions is destroyed after this body.
    for (auto& [region, id] : _regionListeners) region->OnChanged().Remove(id);
}

std::shared_ptr<Country> Country::CopyFrom(const Country& source) {
    auto copy = std::make_shared<Country>(source._countryName, source._countryKey, source._countryFlag);
    // The constructor marks the flag resolved, so the source's state is copied over it; otherwise
    // a flag not yet loaded would stay missing in the copy.
    copy->_flagReference = source._flagReference;
    copy->_flagResolved = source._flagResolved;
    copy->_color = source._color;
    copy->_middlePosition = source._middlePosition;
    copy->_capitalKey = source._capitalKey;
    for (const auto& r : source._countryRegions) copy->_countryRegions.push_back(Region::CopyFrom(*r));
    return copy;
}

std::shared_ptr<Country> Country::FromJson(const Json& j) {
    auto c = std::make_shared<Country>();
    c->_countryName = j.value("_countryName", std::string());
    c->_countryKey = j.value("_countryKey", std::string());
    c->_capitalKey = j.value("_capitalKey", std::string());
    if (auto it = j.find("_countryFlag"); it != j.end() && it->is_string()) c->_flagReference = it->get<std::string>();
    c->_flagResolved = c->_flagReference.empty();
    if (auto it = j.find("_color"); it != j.end()) c->_color = WorldJson::Color(*it);
    if (auto it = j.find("_middlePosition"); it != j.end()) c->_middlePosition = WorldJson::Vec3(*it);
    if (auto it = j.find("_countryRegions"); it != j.end() && it->is_array())
        for (const auto& r : *it) c->_countryRegions.push_back(Region::FromJson(r));
    return c;
}

std::shared_ptr<Engine::Sprite> Country::LoadFlag() {
    if (!_flagResolved) {
        // Set before loading, so a failed load isn't tried again.
        _flagResolved = true;
        // A reference with ':' or '#' is looked up as a sprite; another is a file path without its
        // extension, so "flags/x" loads "flags/x.png".
        if (_flagReference.find_first_of(":#") != std::string::npos) {
            _countryFlag = Engine::Sprite::Find(_flagReference);
        } else if (auto texture = Engine::SpriteTexture::FromFile(_flagReference + ".png")) {
            _countryFlag = Engine::Sprite::FromTexture(_countryKey, texture);
        }
    }
    return _countryFlag;
}

void Country::SetFlag(std::shared_ptr<Engine::Sprite> flag) {
    _countryFlag = std::move(flag);
    _flagResolved = true;
    _onChanged.Invoke(*this);
}

std::shared_ptr<IRegion> Country::Capital() const {
    if (_countryRegions.empty()) return nullptr;
    if (_capitalKey.empty()) return _countryRegions.front();
    // The cache wins over the key, even one changed by SetCapitalKey. It is weak, so a region that
    // has been destroyed falls through to the search.
    if (auto cached = _capital.lock()) return cached;
    for (const auto& r : _countryRegions)
        if (r->Key() == _capitalKey) return r;
    return _countryRegions.front();
}

// The result may be the fallback: with key "c" and regions "a" and "b", Capital() gives "a" and
// the key becomes "a".
std::shared_ptr<IRegion> Country::SettleCapital() {
    auto capital = Capital();
    if (!capital) return nullptr;
    _capital = capital;
    _capitalKey = capital->Key();
    return capital;
}

void Country::SetCapital(std::shared_ptr<IRegion> region) {
    _capital = region;
    _capitalKey = region ? region->Key() : std::string();
}

std::shared_ptr<IRegion> Country::GetRegion(const std::string& key) const {
    for (const auto& r : _countryRegions)
        if (r->Key() == key) return r;
    return nullptr;
}

void Country::Chain(IRegion& region) {
    auto id = region.OnChanged().Add([this](TQ::Gameplay::Base::IChangeNotifier&) { _onChanged.Invoke(*this); });
    _regionListeners.emplace_back(&region, id);
}

// Removes one record, just as RemoveRegion erases one list entry, so a region listed and chained
// twice keeps its other listener.
void Country::Unchain(IRegion& region) {
    for (auto it = _regionListeners.begin(); it != _regionListeners.end(); ++it) {
        if (it->first == &region) {
            region.OnChanged().Remove(it->second);
            _regionListeners.erase(it);
            return;
        }
    }
}

void Country::AddRegion(std::shared_ptr<IRegion> region) {
    _countryRegions.push_back(region);
    if (_subscribed && region) {
        Chain(*region);
        region->SubscribeToUnits();
    }
}

bool Country::RemoveRegion(const std::shared_ptr<IRegion>& region) {
    auto it = std::find(_countryRegions.begin(), _countryRegions.end(), region);
    bool held = it != _countryRegions.end();
    if (held) {
        _countryRegions.erase(it);
        if (_subscribed) Unchain(*region);
    }
    // The list is matched by pointer but the capital by key. Clearing key and cache together makes
    // Capital() fall back to the first remaining region.
    if (region && _capitalKey == region->Key()) {
        _capitalKey.clear();
        _capital.reset();
    }
    return held;
}

void Country::SubscribeToRegions() {
    for (auto& r : _countryRegions) Chain(*r);
    _subscribed = true;
}

// Raises no change event, unlike SetFlag.
void Country::UpdateValues(const std::string& countryName, const std::string& countryKey,
                           std::shared_ptr<Engine::Sprite> countryFlag) {
    _countryName = countryName;
    _countryKey = countryKey;
    _countryFlag = std::move(countryFlag);
    _flagResolved = true;
}

ENGINE_TYPE(Country, "Country");
