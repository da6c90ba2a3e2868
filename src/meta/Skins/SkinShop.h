#pragma once
// The skin shop's core: which face, flag and hat is selected and which are owned, kept in
// the preferences, and the catalogue of their art (assets "Skins/SkinCatalog").
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/SkinServices.h"

namespace TQ::Gameplay::Skins {

using Services::SkinType;

class SkinShop : public Engine::Object, public IEntityComponentInit, public Services::ISkinShop {
public:
    static constexpr const char* DefaultKey = "DEFAULT";

    void Initialize(EntitySystem& system) override;

    void Load() override;
    void UnlockFullSkinItem(SkinType type, const std::string& key, bool select) override;
    void UnlockRandomSkins(SkinType type, int count) override;
    std::vector<std::string> GetAvailableSkinKeys(SkinType type) override;
    SelectedEvent& OnFaceSelected() override { return _onFaceSelected; }
    SelectedEvent& OnFlagSelected() override { return _onFlagSelected; }
    SelectedEvent& OnHatSelected() override { return _onHatSelected; }
    Engine::Event<bool>& OnShopActive() override { return _onShopActive; }
    std::shared_ptr<Engine::Sprite> GetFace(const std::string& key) const override;
    std::shared_ptr<Engine::Sprite> GetFlag(const std::string& key) const override;
    Engine::TemplateRef GetHat(const std::string& key) const override;

    // The shop panel opens (true) or closes (false).
    void SetShopActive(bool active) { _onShopActive.Invoke(active); }
    bool IsPurchased(SkinType type, const std::string& key) const;
    std::optional<std::string> Selected(SkinType type) const;
    // The catalogue's keys of a kind, in order; "Skins/SkinCatalog" unless set.
    const std::vector<std::string>& Keys(SkinType type) const;
    void SetCatalogPath(std::string path) { _catalogPath = std::move(path); }

    // Preference keys: "Skin_Selected_<kind>", "Skin_Purchased_<kind>_<key>", "Skin_Explored_<kind>_<key>".
    static std::string SelectedKey(SkinType type);
    static std::string PurchasedKey(SkinType type, const std::string& key);

    static void Reflect(Engine::TypeBuilder<SkinShop>& t);

private:
    struct Entry {
        std::string key;
        std::string art;  // a sprite reference, or a hat template
    };
    void ReadCatalog() const;
    const std::vector<Entry>& EntriesOf(SkinType type) const;
    bool Knows(SkinType type, const std::string& key) const;
    SelectedEvent& EventOf(SkinType type);

    std::string _catalogPath = "Skins/SkinCatalog";
    mutable bool _catalogRead = false;
    mutable std::map<SkinType, std::vector<Entry>> _entries;
    mutable std::map<SkinType, std::vector<std::string>> _keys;
    mutable std::string _flagFolder;
    SelectedEvent _onFaceSelected;
    SelectedEvent _onFlagSelected;
    SelectedEvent _onHatSelected;
    Engine::Event<bool> _onShopActive;
};

}  // namespace TQ::Gameplay::Skins
