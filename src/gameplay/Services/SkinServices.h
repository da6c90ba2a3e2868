#pragma once
// What the gameplay controllers call for skins: the skin shop of the meta-game (selection,
// unlocking and the catalogue's art) and the planet's dresser of capital orblings. Both live
// in higher layers and implement these; controllers find them among the hosts' components.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"

class SphereObject;

namespace TQ::Gameplay::Services {

enum class SkinType { Face = 0, Flag = 1, Hat = 2 };

// The skin shop (SkinShop): selected keys, unlocks and the catalogue look-ups.
class ISkinShop {
public:
    using SelectedEvent = Engine::Event<const std::optional<std::string>&>;
    virtual ~ISkinShop() = default;
    // Raises the three selected events with the saved keys (none when nothing is selected).
    virtual void Load() = 0;
    // Marks the item explored and purchased ("DEFAULT" for a key the catalogue lacks); with
    // select it becomes the selected one and its selected event is raised.
    virtual void UnlockFullSkinItem(SkinType type, const std::string& key, bool select) = 0;
    // Up to count keys of the kind, drawn at random from the explored and still locked
    // ones, unlocked fully without selecting them.
    virtual void UnlockRandomSkins(SkinType type, int count) = 0;
    // The keys of the kind that are explored and not unlocked.
    virtual std::vector<std::string> GetAvailableSkinKeys(SkinType type) = 0;
    virtual SelectedEvent& OnFaceSelected() = 0;
    virtual SelectedEvent& OnFlagSelected() = 0;
    virtual SelectedEvent& OnHatSelected() = 0;
    // True when the skin shop panel opens, false when it closes.
    virtual Engine::Event<bool>& OnShopActive() = 0;
    // The catalogue entry with the key, else the first of its list; null/empty without any.
    virtual std::shared_ptr<Engine::Sprite> GetFace(const std::string& key) const = 0;
    virtual std::shared_ptr<Engine::Sprite> GetFlag(const std::string& key) const = 0;
    virtual Engine::TemplateRef GetHat(const std::string& key) const = 0;
};

// Dresses the capital orblings (OrblingAttributeHandler).
class IOrblingAttributeHandler {
public:
    using ChangedEvent = Engine::Event<SphereObject*, const std::string&>;
    virtual ~IOrblingAttributeHandler() = default;
    virtual void SetFaceToCapitalBall(const std::shared_ptr<Engine::Sprite>& face, const std::string& countryKey) = 0;
    virtual void SetFlagToCapitalBall(const std::shared_ptr<Engine::Sprite>& flag, const std::string& countryKey) = 0;
    // An empty template only takes the old hat off.
    virtual void SetHatToCapitalBall(const Engine::TemplateRef& hat, const std::string& countryKey) = 0;
    // After a face, flag or hat change: the capital orbling and its country key.
    virtual ChangedEvent& OnOrblingAttributeChanged() = 0;
};

}  // namespace TQ::Gameplay::Services
