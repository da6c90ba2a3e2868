/*
 * Stores a catalogue item's description and price, read through the IBuyable interface and changed
 * through setters that neither validate nor notify.
 */
#pragma once
// Base of catalogue items (skins and the like), read from data.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "framework/Economy/Currency/IBuyable.h"

namespace TQ::Gameplay::Base {

class Buyable : public Engine::Object, public IBuyable {
public:
    // Queries
    const std::string& Key() const override { return key; }
    // The getters that return references expose the stored field itself, so a later setter call
    // changes what the caller sees, and the reference must not outlive the item.
    const std::string& DisplayName() const override { return displayName; }
    bool Explored() const override { return explored; }
    const std::string& Icon() const override { return icon; }
    const Currency::ResourceValue& Price() const override { return price; }
    // Obtainable by watching an advert.
    bool PerAdvert() const { return perAdvert; }

    // Changes
    virtual void SetKey(std::string value) { key = std::move(value); }
    // The virtual setters let a derived item react to a change; those for the advert flag and the
    // price cannot be overridden.
    virtual void SetDisplayName(std::string value) { displayName = std::move(value); }
    virtual void SetExplored(bool value) { explored = value; }
    virtual void SetIcon(std::string value) { icon = std::move(value); }
    void SetPerAdvert(bool value) { perAdvert = value; }
    void SetPrice(Currency::ResourceValue value) { price = std::move(value); }

    static void Reflect(Engine::TypeBuilder<Buyable>& t);

private:
    std::string key;
    std::string displayName;
    bool explored = false;
    bool perAdvert = false;
    std::string icon;
    Currency::ResourceValue price;
};

}  // namespace TQ::Gameplay::Base
