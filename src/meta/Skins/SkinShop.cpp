/*
 * Reads the catalogue of faces, flags and hats and runs the shop that sells them page by page.
 * What is purchased, explored and selected lives in the save store, while key lists per kind and a
 * counter mirror it in memory for sorting and display. The panel's page event leads to UpdateTab,
 * which builds the tiles; a clicked tile goes to TrySelectElement, which selects it, asks for an
 * advert or confirms a price. Unlocking and selecting write to the save store before they raise
 * their events. Initialize connects the panel before Load announces the saved choices.
 */
#include "meta/Skins/SkinShop.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/l10n/Localization.h"
#include "framework/Economy/Currency/Resource.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/UI/Base/LocalizationTables.h"
#include "framework/UI/ConfirmationPanel/ConfirmationPanel.h"
#include "screens/Skins/SkinShopPanel.h"
#include "gameplay/Services/FindPanel.h"

namespace TQ::Gameplay::Skins {

using Currency::ResourceType;
using Currency::Wallet;

namespace {

// Load and FillLists walk this array, so a kind missing here would be left out of the key lists
// and of the purchased count.
constexpr SkinType AllTypes[] = {SkinType::Face, SkinType::Hat, SkinType::Flag};

// Creates one skin for each usable entry, in file order. A missing list, or one that is not an
// array, gives an empty result; entries without a "key" and entries the registry cannot create are
// skipped, so one bad entry does not cost the others.
template <class Skin>
std::vector<std::shared_ptr<Skin>> ReadList(const Engine::Json& json, const char* list, const char* typeName) {
    std::vector<std::shared_ptr<Skin>> skins;
    auto it = json.find(list);
    if (it == json.end() || !it->is_array()) return skins;
    for (const auto& e : *it) {
        if (!e.is_object() || !e.contains("key")) continue;
        if (auto skin = Engine::TypeRegistry::Instance().CreateAs<Skin>(typeName, e)) skins.push_back(std::shared_ptr<Skin>(std::move(skin)));
    }
    return skins;
}

// Falls back to the first skin when the key is unknown: with A and B in the list, asking for X
// returns A. Null comes back only for an empty list.
template <class Skin>
std::shared_ptr<Skin> ByKey(const std::vector<std::shared_ptr<Skin>>& list, const std::string& key) {
    for (const auto& s : list)
        if (s->Key() == key) return s;
    return list.empty() ? nullptr : list.front();
}

// Unlike ByKey this has no fallback, so a caller can tell that a key is unknown. The pointer
// belongs to the list's shared pointer and must not be kept beyond it.
template <class Skin>
const Base::Buyable* Exactly(const std::vector<std::shared_ptr<Skin>>& list, const std::string& key) {
    for (const auto& s : list)
        if (s->Key() == key) return s.get();
    return nullptr;
}

bool Contains(const std::vector<std::string>& list, const std::string& key) { return std::find(list.begin(), list.end(), key) != list.end(); }
// Keeps the order of first insertion, which SortedKeys relies on for the order of the tiles.
void AddOnce(std::vector<std::string>& list, const std::string& key) {
    if (!Contains(list, key)) list.push_back(key);
}
void Remove(std::vector<std::string>& list, const std::string& key) { list.erase(std::remove(list.begin(), list.end(), key), list.end()); }

// Skin keys live in the save store, so a save reset takes them with the rest of the progress.
Game::SaveSystem::Core::SaveManager* Store() { return SaveLoad::SaveLoad::Saves(); }



std::string Format(std::string text, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search goes on behind the inserted text, so an argument that contains its own mark
        // cannot make the loop run forever.
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size())) text.replace(at, mark.size(), args[i]);
    }
    return text;
}

// Writes a price without needless decimals: 5 gives "5", and 2.5 becomes "2.500000" and is then
// cut to "2.5".
std::string CostText(float cost) {
    if (cost == std::floor(cost)) return std::to_string(static_cast<long long>(cost));
    std::string s = std::to_string(cost);
    s.erase(s.find_last_not_of('0') + 1);
    // A tiny fraction such as 0.0000001 prints as "0.000000" and is cut to "0.", so the point has
    // to go as well.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

// ---- catalogue ----

bool SkinCatalog::Read(const std::string& path) {
    auto json = Engine::Assets::LoadJson(path);
    // On failure the three lists stay as they were; Catalog() then works with an empty catalogue.
    if (!json || !json->is_object()) {
        Engine::Log::Error("Skin catalog is not found! ({})", path);
        return false;
    }
    faces = ReadList<SkinFace>(*json, "faces", "TQ.Gameplay.Skins.SkinFace");
    flags = ReadList<SkinFlag>(*json, "flags", "TQ.Gameplay.Skins.SkinFlag");
    hats = ReadList<SkinHat>(*json, "hats", "TQ.Gameplay.Skins.SkinHat");
    return true;
}

// These three getters fall back to the first skin of their kind, which suits drawing. Use Find to
// check whether a key really exists.
std::shared_ptr<SkinFace> SkinCatalog::GetFace(const std::string& key) const { return ByKey(faces, key); }
std::shared_ptr<SkinFlag> SkinCatalog::GetFlag(const std::string& key) const { return ByKey(flags, key); }
std::shared_ptr<SkinHat> SkinCatalog::GetHat(const std::string& key) const { return ByKey(hats, key); }

// Returns null for an unknown key. The result points into this catalogue and is no longer valid
// once SetCatalogPath drops it.
const Base::Buyable* SkinCatalog::Find(SkinType type, const std::string& key) const {
    switch (type) {
        case SkinType::Face: return Exactly(faces, key);
        case SkinType::Flag: return Exactly(flags, key);
        case SkinType::Hat: return Exactly(hats, key);
    }
    return nullptr;
}

std::vector<std::string> SkinCatalog::Keys(SkinType type) const {
    std::vector<std::string> keys;
    // A generic lambda, because the three lists hold different skin types.
    auto add = [&](const auto& list) {
        for (const auto& s : list) keys.push_back(s->Key());
    };
    if (type == SkinType::Face) add(faces);
    if (type == SkinType::Flag) add(flags);
    if (type == SkinType::Hat) add(hats);
    return keys;
}

int SkinCatalog::Count(SkinType type) const {
    switch (type) {
        case SkinType::Face: return static_cast<int>(faces.size());
        case SkinType::Flag: return static_cast<int>(flags.size());
        case SkinType::Hat: return static_cast<int>(hats.size());
    }
    return 0;
}

// ---- shop ----

const char* SkinShop::TypeName(SkinType type) {
    switch (type) {
        case SkinType::Face: return "Face";
        case SkinType::Flag: return "Flag";
        case SkinType::Hat: return "Hat";
    }
    return "Unknown";
}

// The number of the kind is part of all three save keys, so renumbering SkinType would lose touch
// with existing saves. For kind 1 and "CROWN" the keys are "SKIN_1_SELECTED", "CROWN_1_SKIN" and
// "CROWN_1_SKIN_EXPLORED".
std::string SkinShop::SelectedKey(SkinType type) { return "SKIN_" + std::to_string(int(type)) + "_SELECTED"; }
std::string SkinShop::PurchasedKey(SkinType type, const std::string& key) { return key + "_" + std::to_string(int(type)) + "_SKIN"; }
std::string SkinShop::ExploredKey(SkinType type, const std::string& key) { return PurchasedKey(type, key) + "_EXPLORED"; }

// Reads the file on first use. The catalogue object exists before the read, so a failed read
// leaves it empty and is not repeated until SetCatalogPath resets it.
const SkinCatalog& SkinShop::Catalog() const {
    if (!_catalog) {
        _catalog.emplace();
        _catalog->Read(_catalogPath);
    }
    return *_catalog;
}

// Call this before Initialize: the key lists and the total are filled from the catalogue during
// the first Load only.
void SkinShop::SetCatalogPath(std::string path) {
    _catalogPath = std::move(path);
    _catalog.reset();
}

void SkinShop::Initialize(EntitySystem& system) {
    _systems = system.Systems();
    // A panel that is already set is kept; only a missing one is searched for.
    if (!_confirmationPanel) _confirmationPanel = Services::FindPanel<UI::ConfirmationPanel>(_systems);
    if (!_skinShopPanel) _skinShopPanel = Services::FindPanel<UI::SkinShopPanel>(_systems);
    // The shop lives as long as its scene's host, which outlives the screen and the buttons.
    if (_skinShopPanel) {
        _skinShopPanel->Initialize();
        _skinShopPanel->OnPageChanged += [this](int tab, int page) { UpdateTab(tab, page); };
        _skinShopPanel->OnElementSelected += [this](const UI::SkinItemData& tile) { TrySelectElement(tile); };
    }
    for (auto& ref : _openShopButtons)
        if (auto* button = ref.Get()) button->onClick.Add([this] { Show(); });
    for (auto& ref : _closeShopButtons)
        if (auto* button = ref.Get()) button->onClick.Add([this] { Hide(); });
    // Reads the catalogue up front, so a missing file is logged here rather than at the first
    // look-up.
    Catalog();
    Load();
    Localize();
}

void SkinShop::Localize() {
    // Texts missing from the table keep the plain default message.
    auto pick = [](const std::string& key, const std::string& plain) {
        auto found = Engine::Localization::Find(LocalizationTables::TextLocalization, key);
        return found && !found->empty() ? *found : plain;
    };
    _confirmMessageLocalized = pick(_confimLocalizationKey, _confirmMessage);
    _notEnoughMessageLocalized = pick(_notEnoughtLocalizationKey, _notEnoughMessage);
}

// A value waiting in _deferred wins over the save store, so the shop sees its own postponed
// writes. Without a store the answer is false.
bool SkinShop::LoadBool(const std::string& key) const {
    if (auto it = _deferred.find(key); it != _deferred.end()) return it->second;
    auto* saves = Store();
    return saves && saves->Load<bool>(key, false, saves->DefaultCacheSettings());
}

void SkinShop::SaveBool(const std::string& key, bool value) {
    auto* saves = Store();
    // An unchanged value is not written again. LoadBool also looks at the postponed values, so a
    // default that is already waiting is not queued twice.
    if (!saves || LoadBool(key) == value) return;
    if (_deferWrites) {
        // The start's own defaults wait for the next flush (a lost one is made again at the
        // next start); the shop reads them from its own copy meanwhile.
        _deferred[key] = value;
        saves->Save<bool>(key, value);
        return;
    }
    FlushDeferred();
    saves->Save<bool>(key, value, saves->DefaultCacheSettings());
}

// Pushes the postponed defaults to disk and forgets the local copies, after which LoadBool reads
// from the store again. With nothing waiting it costs nothing.
void SkinShop::FlushDeferred() {
    if (_deferred.empty()) return;
    // A purchase or choice must not reach the disk without the defaults it builds on.
    if (auto* saves = Store()) saves->SaveCacheToDisk();
    _deferred.clear();
}

bool SkinShop::IsPurchased(SkinType type, const std::string& key) const { return LoadBool(PurchasedKey(type, key)); }

// A skin the catalogue marks as explored needs no save entry; the others count once
// ExploreSkinItem has saved their flag.
bool SkinShop::IsExplored(SkinType type, const std::string& key) const {
    const auto* skin = Catalog().Find(type, key);
    return (skin && skin->Explored()) || LoadBool(ExploredKey(type, key));
}

// No saved choice gives nullopt, and so does a missing save store.
std::optional<std::string> SkinShop::Selected(SkinType type) const {
    auto* saves = Store();
    if (!saves) return std::nullopt;
    std::string key = saves->Load<std::string>(SelectedKey(type), std::string(), saves->DefaultCacheSettings());
    if (key.empty()) return std::nullopt;
    return key;
}

void SkinShop::Load() {
    // A handler may select while it hears the load, so every key is read first.
    auto face = Selected(SkinType::Face), flag = Selected(SkinType::Flag), hat = Selected(SkinType::Hat);
    // While this is set, SaveBool keeps the defaults in _deferred instead of flushing at once. It
    // must be cleared before the handlers below run, since a choice made there has to be saved
    // normally.
    _deferWrites = true;
    // Only hats and faces get a default; a flag may stay unset. The count argument is false
    // because a nonzero _skinsPurchased would skip the block below that sets the total and counts
    // from the saved flags.
    if (!hat) UnlockSkinItem(SkinType::Hat, DefaultKey, false);
    if (!face) UnlockSkinItem(SkinType::Face, DefaultKey, false);
    _deferWrites = false;
    // The handlers get the values read at the top, so nullopt tells them that nothing was chosen,
    // even though a default has just been unlocked.
    _onFaceSelected.Invoke(face);
    _onFlagSelected.Invoke(flag);
    _onHatSelected.Invoke(hat);
    // A later Load announces the selections again but leaves the lists and the counter alone.
    if (_loaded) return;
    _loaded = true;
    FillLists();
    if (_skinsPurchased == 0) {
        const auto& catalog = Catalog();
        // Three faces, four flags and five hats give a total of 12; with two of them purchased the
        // counter reads "2/12".
        _allSkins = catalog.Count(SkinType::Face) + catalog.Count(SkinType::Flag) + catalog.Count(SkinType::Hat);
        for (SkinType type : AllTypes)
            for (const auto& key : catalog.Keys(type))
                if (IsPurchased(type, key)) ++_skinsPurchased;
        RefreshCounter();
    }
}

// Each catalogue key lands in either the purchased or the locked list, and explored keys are
// listed in _exploredSkins as well. AddOnce keeps keys that Load has already unlocked from
// appearing twice.
void SkinShop::FillLists() {
    const auto& catalog = Catalog();
    for (SkinType type : AllTypes)
        for (const auto& key : catalog.Keys(type)) {
            if (IsExplored(type, key)) AddOnce(_exploredSkins[type], key);
            if (IsPurchased(type, key))
                AddOnce(_purchasedSkins[type], key);
            else
                AddOnce(_lockedSkins[type], key);
        }
}

std::string SkinShop::CounterText() const { return Format("{0}/{1}", {std::to_string(_skinsPurchased), std::to_string(_allSkins)}); }

// Replaces the earlier labels and writes the current text at once, so new labels need no separate
// refresh.
void SkinShop::SetCounterLabels(std::vector<Engine::Label*> labels) {
    _skinsTexts.clear();
    for (auto* label : labels) _skinsTexts.emplace_back(label);
    RefreshCounter();
}

void SkinShop::RefreshCounter() {
    const std::string text = CounterText();
    for (auto& ref : _skinsTexts)
        if (auto* label = ref.Get()) label->SetText(text);
    // Raised even when there are no labels, so listeners can show the counter on their own.
    OnCounterChanged.Invoke(text);
}

// Marks a skin as available without unlocking it, and raises no event.
void SkinShop::ExploreSkinItem(SkinType type, const std::string& key) {
    SaveBool(ExploredKey(type, key), true);
    AddOnce(_exploredSkins[type], key);
    Remove(_lockedSkins[type], key);
}

// Saves and lists the purchase, then tells listeners and refreshes the counter. It neither
// explores nor selects the skin. Pass false for count when the purchase is counted elsewhere, as
// Load does for its defaults.
void SkinShop::UnlockSkinItem(SkinType type, const std::string& key, bool count) {
    SaveBool(PurchasedKey(type, key), true);
    AddOnce(_purchasedSkins[type], key);
    Remove(_lockedSkins[type], key);
    if (count) ++_skinsPurchased;
    OnSkinPurchased.Invoke(UnlockEvent, {TypeName(type), key});
    RefreshCounter();
}

void SkinShop::UnlockFullSkinItem(SkinType type, const std::string& key, bool select) {
    // A key the catalogue lacks keeps its own name: a reward or a country may name art that
    // comes later, and the look-ups fall back to the kind's first skin meanwhile.
    if (!Catalog().Find(type, key)) Engine::Log::Warning("Skin catalog has no {} \"{}\"; unlocked under its own name", TypeName(type), key);
    // Exploring is needed as well as unlocking, because TrySelectElement ignores a tile that is
    // not explored, even if it is owned.
    ExploreSkinItem(type, key);
    UnlockSkinItem(type, key, true);
    if (select) SelectSkinItem(type, key);
}

// Draws without repeats from the explored skins not yet purchased and selects none of them. Asking
// for 5 when 3 are available unlocks those 3.
void SkinShop::UnlockRandomSkins(SkinType type, int count) {
    auto candidates = GetAvailableSkinKeys(type);
    if (count <= 0) return;
    for (int unlocked = 0; unlocked < count && !candidates.empty(); ++unlocked) {
        const int at = Engine::Random::Global().Range(0, static_cast<int>(candidates.size()));
        // A copy, because the next line erases the element it comes from.
        const std::string key = candidates[size_t(at)];
        candidates.erase(candidates.begin() + at);
        UnlockFullSkinItem(type, key, false);
    }
}

// Locked skins that were never explored are not offered. The subscript creates an empty list for a
// kind not seen before, which is why this method cannot be const.
std::vector<std::string> SkinShop::GetAvailableSkinKeys(SkinType type) {
    std::vector<std::string> keys;
    for (const auto& key : _exploredSkins[type])
        if (!IsPurchased(type, key)) keys.push_back(key);
    return keys;
}

void SkinShop::SelectSkinItem(SkinType type, const std::string& key) {
    // This save does not go through SaveBool, so the waiting defaults have to be flushed here.
    FlushDeferred();
    if (auto* saves = Store()) saves->Save<std::string>(SelectedKey(type), key, saves->DefaultCacheSettings());
    // Rebuilds the visible page so that the selected mark moves. Other tabs need nothing, as their
    // tiles are built anew when opened.
    if (_active && _currentTab == int(type)) UpdateTab(_currentTab, _currentPage);
    // Comes after the save, so a handler that calls Selected already finds the new key.
    EventOf(type).Invoke(std::optional<std::string>(key));
}

SkinShop::SelectedEvent& SkinShop::EventOf(SkinType type) {
    switch (type) {
        case SkinType::Face: return _onFaceSelected;
        case SkinType::Flag: return _onFlagSelected;
        default: return _onHatSelected;
    }
}

// The panel's own tile count takes precedence; _tilesPerPage serves when there is no panel or it
// reports none. BuildPage divides by the result, so _tilesPerPage must be above zero.
int SkinShop::TilesPerPage() const {
    const int tiles = _skinShopPanel ? _skinShopPanel->Elements() : 0;
    return tiles > 0 ? tiles : _tilesPerPage;
}

void SkinShop::Show() {
    _active = true;
    // The screen asks for the hats' first page itself.
    if (_skinShopPanel) _skinShopPanel->Show(int(SkinType::Hat));
    else UpdateTab(int(SkinType::Hat), 0);
    _onShopActive.Invoke(true);
    if (_showBuildings) _showBuildings(false);
}

// Undoes Show in the same order. The current tab and page are kept, but with _active off
// SelectSkinItem no longer redraws them.
void SkinShop::Hide() {
    _active = false;
    if (_skinShopPanel) _skinShopPanel->Hide();
    _onShopActive.Invoke(false);
    if (_showBuildings) _showBuildings(true);
}

// Puts purchased skins first, then explored ones, then the rest. With B purchased, A and B
// explored, and A and C locked, the order is B, A, C, since AddOnce drops the repeats.
std::vector<std::string> SkinShop::SortedKeys(SkinType type) const {
    std::vector<std::string> keys;
    auto get = [&](const KeyLists& lists) -> const std::vector<std::string>& {
        // Lets the lambda return a reference even when the kind has no list yet; a const method
        // cannot add one.
        static const std::vector<std::string> none;
        auto it = lists.find(type);
        return it == lists.end() ? none : it->second;
    };
    for (const auto& k : get(_purchasedSkins)) AddOnce(keys, k);
    for (const auto& k : get(_exploredSkins)) AddOnce(keys, k);
    for (const auto& k : get(_lockedSkins)) AddOnce(keys, k);
    return keys;
}

SkinShop::Page SkinShop::BuildPage(SkinType type, int page) const {
    Page result;
    const auto& catalog = Catalog();
    const int e = TilesPerPage();
    // Rounds up: 13 skins at 6 per page give (13 + 5) / 6 = 3 pages. An empty kind still has one
    // page.
    result.pageCount = std::max(1, (catalog.Count(type) + e - 1) / e);
    const auto keys = SortedKeys(type);
    const auto selected = Selected(type);
    // Pages count from zero, so page 1 with 6 tiles covers keys 6 to 11. A page past the end
    // yields no tiles, and the check below skips the indexes of a negative page.
    for (int i = page * e; i < page * e + e && i < static_cast<int>(keys.size()); ++i) {
        if (i < 0) continue;
        const std::string& key = keys[size_t(i)];
        const auto* skin = catalog.Find(type, key);
        // An unlocked key may be absent from the catalogue; it has no price or icon to show, so it
        // gets no tile.
        if (!skin) continue;
        UI::SkinItemData tile;
        tile.Type = type;
        tile.ResourceType = skin->Price().GetResourceType();
        auto resource = Currency::Resource::GetResource(tile.ResourceType);
        tile.GlyphIndex = resource ? resource->GlyphIndex() : int(tile.ResourceType);
        tile.ItemSprite = SkinSprite(skin->Icon());
        tile.Key = key;
        tile.Cost = skin->Price().Value().Number();
        tile.Opened = IsPurchased(type, key);
        tile.Selected = selected && *selected == key;
        tile.Explored = IsExplored(type, key);
        tile.PerAdvert = skin->PerAdvert();
        result.tiles.push_back(std::move(tile));
    }
    return result;
}

void SkinShop::UpdateTab(int tab, int page) {
    // Tab numbers are cast straight to SkinType, so anything outside 0 to 2 is refused before it
    // is stored.
    if (tab < 0 || tab > 2) return;
    // Remembered so that SelectSkinItem can redraw the same page.
    _currentTab = tab;
    _currentPage = page;
    Page built = BuildPage(static_cast<SkinType>(tab), page);
    // The panel gets a pointer to a local page, so it must not use that pointer after this method
    // returns.
    if (_skinShopPanel) _skinShopPanel->UpdateTab(&built.tiles, built.pageCount);
    OnTabUpdated.Invoke(tab, built);
}

// A _confirm function, if set, replaces the dialog. With neither of them the callback is never
// called, so nothing is bought.
void SkinShop::ShowConfirmation(const std::string& message, const std::string& answer, std::function<void(bool)> callback,
                                const Engine::SpritePtr& picture) {
    if (_confirm) {
        _confirm(message, answer, std::move(callback), picture);
        return;
    }
    if (!_confirmationPanel) {
        Engine::Log::Error("Skin shop found no confirmation dialog");
        return;
    }
    _confirmationPanel->Show(message, answer, std::move(callback), picture);
}

// Checks run from cheapest to dearest: an unexplored tile does nothing, an owned one is selected
// at once, an advert skin needs a skip or a watched advert, and the rest need enough currency and
// a confirmation.
void SkinShop::TrySelectElement(const UI::SkinItemData& tile) {
    if (!tile.Explored) return;
    if (tile.Opened) {
        SelectSkinItem(tile.Type, tile.Key);
        return;
    }
    auto* wallet = Wallet::Instance();
    // Taken as copies, because the callbacks below can run after the tile reference has gone.
    const SkinType type = tile.Type;
    const std::string key = tile.Key;
    if (tile.PerAdvert) {
        // One Advertise_skip stands in for watching the advert, so no request is made.
        if (wallet && wallet->IsEnough(ResourceType::Advertise_skip, Base::BigNumber(1.0f))) {
            UnlockSkinItem(type, key, true);
            SelectSkinItem(type, key);
            wallet->Spend(ResourceType::Advertise_skip, Base::BigNumber(1.0f));
            return;
        }
        // With no listener nobody could answer the request, so the click ends here.
        if (_onRewardADRequest.Empty()) return;
        auto request = std::make_shared<LumeGames::LumeAds::AdRequest>(AdPlacement);
        // The skin is unlocked only when the reward arrives; a request that never pays out changes
        // nothing.
        request->OnReward += [this, type, key] {
            UnlockSkinItem(type, key, true);
            SelectSkinItem(type, key);
        };
        _onRewardADRequest.Invoke(request);
        return;
    }
    const Currency::ResourceValue price(tile.ResourceType, Base::BigNumber(tile.Cost));
    if (!wallet || !wallet->IsEnough(price)) {
        // A plain notice: there is no callback, since the answer makes no difference.
        ShowConfirmation(_notEnoughMessageLocalized, "OKEY", nullptr, tile.ItemSprite);
        return;
    }
    // A message of "Buy for", a cost of 250 and glyph 3 give "Buy for 250<sprite=3>".
    const std::string message = Format("{0} {1}<sprite={2}>", {_confirmMessageLocalized, CostText(tile.Cost), std::to_string(tile.GlyphIndex)});
    ShowConfirmation(message, "YES",
                     [this, type, key, price](bool confirmed) {
                         if (!confirmed) return;
                         UnlockSkinItem(type, key, true);
                         SelectSkinItem(type, key);
                         // The wallet is fetched again, because the answer may come long after the
                         // click.
                         if (auto* w = Wallet::Instance()) w->Spend(price);
                     },
                     tile.ItemSprite);
}

// An unknown key gives the first face's sprite through the catalogue's fallback. Null means that
// the catalogue has no faces or that the sprite could not be resolved.
std::shared_ptr<Engine::Sprite> SkinShop::GetFace(const std::string& key) const {
    auto skin = Catalog().GetFace(key);
    return skin ? SkinSprite(skin->Item()) : nullptr;
}

std::shared_ptr<Engine::Sprite> SkinShop::GetFlag(const std::string& key) const {
    auto skin = Catalog().GetFlag(key);
    return skin ? SkinSprite(skin->Item()) : nullptr;
}

// An empty reference is returned when the catalogue has no hats, so callers should check it before
// use.
Engine::TemplateRef SkinShop::GetHat(const std::string& key) const {
    auto skin = Catalog().GetHat(key);
    return skin ? skin->Item() : Engine::TemplateRef{};
}

// Covers the settings, buttons and labels. What the shop works out while running, such as the key
// lists, the counter and the postponed writes, stays out.
void SkinShop::Reflect(Engine::TypeBuilder<SkinShop>& t) {
    t.Field("_catalogPath", &SkinShop::_catalogPath)
        .Field("_confirmMessage", &SkinShop::_confirmMessage)
        .Field("_confimLocalizationKey", &SkinShop::_confimLocalizationKey)
        .Field("_notEnoughMessage", &SkinShop::_notEnoughMessage)
        .Field("_notEnoughtLocalizationKey", &SkinShop::_notEnoughtLocalizationKey)
        .Field("_tilesPerPage", &SkinShop::_tilesPerPage)
        .Field("_openShopButtons", &SkinShop::_openShopButtons)
        .Field("_closeShopButtons", &SkinShop::_closeShopButtons)
        .Field("_skinsTexts", &SkinShop::_skinsTexts);
}

}  // namespace TQ::Gameplay::Skins

// Listed as an IEntityComponentInit and not as an IShopComponent, which is the type ShopSystem
// collects.
ENGINE_TYPE(TQ::Gameplay::Skins::SkinShop, "TQ.Gameplay.Skins.SkinShop", IEntityComponentInit);
