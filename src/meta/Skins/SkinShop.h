#pragma once
// The skin shop: which faces, flags and hats the player has seen (explored), owns (unlocked)
// and wears (selected), kept in the save store per key; the catalogue of their art (asset
// "Skins/SkinCatalog"); the paged tiles of the shop screen and what a press on one does
// (select, pay with a ticket or an advert, or buy through the confirmation dialog).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "gameplay/Services/SkinServices.h"
#include "meta/Skins/SkinItem.h"
#include "screens/Skins/SkinItemData.h"

class SystemHandler;

namespace Engine {
class Button;
class Label;
}
namespace TQ::UI {
class ConfirmationPanel;
class SkinShopPanel;
}

namespace TQ::Gameplay::Skins {

// The catalogue: every skin of each kind with its price and art.
class SkinCatalog {
public:
    static constexpr const char* DefaultPath = "Skins/SkinCatalog";

    // Reads the asset; false (and an error in the log) when it is missing.
    bool Read(const std::string& path);
    const std::vector<std::shared_ptr<SkinFace>>& Faces() const { return faces; }
    const std::vector<std::shared_ptr<SkinFlag>>& Flags() const { return flags; }
    const std::vector<std::shared_ptr<SkinHat>>& Hats() const { return hats; }
    void SetFaces(std::vector<std::shared_ptr<SkinFace>> value) { faces = std::move(value); }
    void SetFlags(std::vector<std::shared_ptr<SkinFlag>> value) { flags = std::move(value); }
    void SetHats(std::vector<std::shared_ptr<SkinHat>> value) { hats = std::move(value); }

    // The first skin of the kind with exactly that key, else the kind's first; null without any.
    std::shared_ptr<SkinFace> GetFace(const std::string& key) const;
    std::shared_ptr<SkinFlag> GetFlag(const std::string& key) const;
    std::shared_ptr<SkinHat> GetHat(const std::string& key) const;
    // The skin with exactly that key, as a buyable, or null.
    const Base::Buyable* Find(SkinType type, const std::string& key) const;
    // Keys of a kind in catalogue order.
    std::vector<std::string> Keys(SkinType type) const;
    int Count(SkinType type) const;

private:
    std::vector<std::shared_ptr<SkinFace>> faces;
    std::vector<std::shared_ptr<SkinFlag>> flags;
    std::vector<std::shared_ptr<SkinHat>> hats;
};

class SkinShop : public Engine::Object, public IEntityComponentInit, public Services::ISkinShop, public SDK::IRewardADRequestable {
public:
    static constexpr const char* DefaultKey = "DEFAULT";
    static constexpr const char* AdPlacement = "skin_advertise_reward";
    static constexpr const char* UnlockEvent = "skin_unlock";
    static constexpr int DefaultTilesPerPage = 6;
    using SkinPurchasedEvent = Engine::Event<const std::string&, const std::vector<std::string>&>;
    // A page of tiles for the screen: the tiles and the tab's page count.
    struct Page {
        std::vector<UI::SkinItemData> tiles;
        int pageCount = 1;
    };
    using PageEvent = Engine::Event<int, const Page&>;

    void Initialize(EntitySystem& system) override;

    // ISkinShop
    void Load() override;
    void UnlockFullSkinItem(SkinType type, const std::string& key, bool select) override;
    void UnlockRandomSkins(SkinType type, int count) override;
    // Explored and not unlocked keys of a kind.
    std::vector<std::string> GetAvailableSkinKeys(SkinType type) override;
    SelectedEvent& OnFaceSelected() override { return _onFaceSelected; }
    SelectedEvent& OnFlagSelected() override { return _onFlagSelected; }
    SelectedEvent& OnHatSelected() override { return _onHatSelected; }
    Engine::Event<bool>& OnShopActive() override { return _onShopActive; }
    std::shared_ptr<Engine::Sprite> GetFace(const std::string& key) const override;
    std::shared_ptr<Engine::Sprite> GetFlag(const std::string& key) const override;
    Engine::TemplateRef GetHat(const std::string& key) const override;
    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }

    void ExploreSkinItem(SkinType type, const std::string& key);
    void UnlockSkinItem(SkinType type, const std::string& key, bool count);
    void SelectSkinItem(SkinType type, const std::string& key);
    // The screen: opens on the hats tab, hides the planet's buildings meanwhile.
    void Show();
    void Hide();
    bool Active() const { return _active; }
    // Tabs 0 faces, 1 flags, 2 hats; builds the page's tiles and raises OnTabUpdated.
    void UpdateTab(int tab, int page);
    Page BuildPage(SkinType type, int page) const;
    // A press on a tile.
    void TrySelectElement(const UI::SkinItemData& tile);

    bool IsExplored(SkinType type, const std::string& key) const;
    bool IsPurchased(SkinType type, const std::string& key) const;
    std::optional<std::string> Selected(SkinType type) const;
    int SkinsPurchased() const { return _skinsPurchased; }
    int AllSkins() const { return _allSkins; }
    // "{0}/{1}": unlocked skins of the catalogue and all of them.
    std::string CounterText() const;
    // The labels showing CounterText.
    void SetCounterLabels(std::vector<Engine::Label*> labels);
    const SkinCatalog& Catalog() const;
    // The catalogue's keys of a kind, in order.
    std::vector<std::string> Keys(SkinType type) const { return Catalog().Keys(type); }
    void SetCatalogPath(std::string path);
    void SetTilesPerPage(int tiles) { _tilesPerPage = tiles > 0 ? tiles : 1; }
    int TilesPerPage() const;
    int CurrentPage() const { return _currentPage; }
    void SetConfirmationPanel(UI::ConfirmationPanel* panel) { _confirmationPanel = panel; }
    // The screen; found in the scene's UI at initialisation when not set before. Its tiles per
    // page replace TilesPerPage.
    void SetPanel(UI::SkinShopPanel* panel) { _skinShopPanel = panel; }
    UI::SkinShopPanel* Panel() const { return _skinShopPanel; }
    // Asks instead of the confirmation panel (message, answer, callback or null, picture).
    using Confirm = std::function<void(const std::string&, const std::string&, std::function<void(bool)>, const Engine::SpritePtr&)>;
    void SetConfirm(Confirm confirm) { _confirm = std::move(confirm); }
    void SetCatalog(SkinCatalog catalog) { _catalog = std::move(catalog); }
    // The planet's buildings are hidden (false) while the shop is open.
    void SetBuildingsVisible(std::function<void(bool)> show) { _showBuildings = std::move(show); }

    SkinPurchasedEvent OnSkinPurchased;
    PageEvent OnTabUpdated;
    Engine::Event<const std::string&> OnCounterChanged;

    // Save keys: "SKIN_<type>_SELECTED", "<key>_<type>_SKIN", "<key>_<type>_SKIN_EXPLORED".
    static std::string SelectedKey(SkinType type);
    static std::string PurchasedKey(SkinType type, const std::string& key);
    static std::string ExploredKey(SkinType type, const std::string& key);
    static const char* TypeName(SkinType type);

    static void Reflect(Engine::TypeBuilder<SkinShop>& t);

private:
    using KeyLists = std::map<SkinType, std::vector<std::string>>;
    void FillLists();
    void RefreshCounter();
    std::vector<std::string> SortedKeys(SkinType type) const;
    void ShowConfirmation(const std::string& message, const std::string& answer, std::function<void(bool)> callback,
                          const Engine::SpritePtr& picture);
    SelectedEvent& EventOf(SkinType type);
    // Purchases and choices go to the disk at once; see SaveBool for the start's defaults.
    bool LoadBool(const std::string& key) const;
    void SaveBool(const std::string& key, bool value);
    void FlushDeferred();
    void Localize();

    std::string _catalogPath = SkinCatalog::DefaultPath;
    mutable std::optional<SkinCatalog> _catalog;
    std::string _confirmMessage = "Buy this item for ";
    std::string _confimLocalizationKey = "[BuyThisItemFor]";
    std::string _notEnoughMessage = "Not enough money!";
    std::string _notEnoughtLocalizationKey = "[NotEnoughtMoney]";
    std::string _confirmMessageLocalized = "{0}";
    std::string _notEnoughMessageLocalized = "{0}";
    int _tilesPerPage = DefaultTilesPerPage;
    int _currentTab = 2;
    int _currentPage = 0;
    bool _active = false;
    bool _loaded = false;
    bool _deferWrites = false;
    std::map<std::string, bool> _deferred;
    int _allSkins = 0;
    int _skinsPurchased = 0;
    KeyLists _exploredSkins, _purchasedSkins, _lockedSkins;
    SystemHandler* _systems = nullptr;
    UI::ConfirmationPanel* _confirmationPanel = nullptr;
    UI::SkinShopPanel* _skinShopPanel = nullptr;
    std::vector<Engine::Ref<Engine::Button>> _openShopButtons;
    std::vector<Engine::Ref<Engine::Button>> _closeShopButtons;
    std::vector<Engine::Ref<Engine::Label>> _skinsTexts;
    Confirm _confirm;
    std::function<void(bool)> _showBuildings;
    SelectedEvent _onFaceSelected;
    SelectedEvent _onFlagSelected;
    SelectedEvent _onHatSelected;
    Engine::Event<bool> _onShopActive;
    RewardADRequestEvent _onRewardADRequest;
};

}  // namespace TQ::Gameplay::Skins
