#include "meta/Skins/SkinShop.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "engine/prefs/Prefs.h"

namespace TQ::Gameplay::Skins {

namespace {

const char* KindName(SkinType type) {
    switch (type) {
        case SkinType::Face: return "Face";
        case SkinType::Flag: return "Flag";
        case SkinType::Hat: return "Hat";
    }
    return "Unknown";
}

std::shared_ptr<Engine::Sprite> SpriteOf(const std::string& reference) {
    if (reference.empty()) return nullptr;
    if (reference.find(':') != std::string::npos || reference.find('#') != std::string::npos) return Engine::Sprite::Find(reference);
    auto texture = Engine::SpriteTexture::FromFile(reference);
    return texture ? Engine::Sprite::FromTexture(reference, texture) : nullptr;
}

}  // namespace

void SkinShop::Initialize(EntitySystem&) {}

std::string SkinShop::SelectedKey(SkinType type) { return std::string("Skin_Selected_") + KindName(type); }
std::string SkinShop::PurchasedKey(SkinType type, const std::string& key) {
    return std::string("Skin_Purchased_") + KindName(type) + "_" + key;
}

void SkinShop::ReadCatalog() const {
    if (_catalogRead) return;
    _catalogRead = true;
    auto json = Engine::Assets::LoadJson(_catalogPath);
    if (!json) {
        Engine::Log::Error("Skin catalogue {} not found", _catalogPath);
        return;
    }
    auto read = [&](const char* list, const char* artField, SkinType type) {
        auto it = json->find(list);
        if (it == json->end() || !it->is_array()) return;
        for (const auto& e : *it) {
            if (!e.is_object() || !e.contains("key")) continue;
            Entry entry{e.value("key", std::string()), e.value(artField, std::string())};
            _keys[type].push_back(entry.key);
            _entries[type].push_back(std::move(entry));
        }
    };
    read("faces", "sprite", SkinType::Face);
    read("hats", "template", SkinType::Hat);
    read("flags", "sprite", SkinType::Flag);
    // One flag skin per country key: every picture of the flag folder, named by its key.
    _flagFolder = json->value("flagFolder", std::string());
    if (!_flagFolder.empty())
        for (const std::string& path : Engine::Assets::List(_flagFolder, ".png")) {
            auto slash = path.find_last_of('/');
            std::string key = path.substr(slash == std::string::npos ? 0 : slash + 1);
            if (Knows(SkinType::Flag, key)) continue;
            _keys[SkinType::Flag].push_back(key);
            _entries[SkinType::Flag].push_back(Entry{key, path + ".png"});
        }
}

const std::vector<SkinShop::Entry>& SkinShop::EntriesOf(SkinType type) const {
    ReadCatalog();
    return _entries[type];
}

const std::vector<std::string>& SkinShop::Keys(SkinType type) const {
    ReadCatalog();
    return _keys[type];
}

bool SkinShop::Knows(SkinType type, const std::string& key) const {
    const auto& keys = _keys[type];
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

SkinShop::SelectedEvent& SkinShop::EventOf(SkinType type) {
    switch (type) {
        case SkinType::Face: return _onFaceSelected;
        case SkinType::Flag: return _onFlagSelected;
        default: return _onHatSelected;
    }
}

bool SkinShop::IsPurchased(SkinType type, const std::string& key) const { return Engine::Prefs::GetInt(PurchasedKey(type, key), 0) == 1; }

std::optional<std::string> SkinShop::Selected(SkinType type) const {
    if (!Engine::Prefs::HasKey(SelectedKey(type))) return std::nullopt;
    return Engine::Prefs::GetString(SelectedKey(type));
}

void SkinShop::Load() {
    ReadCatalog();
    for (SkinType type : {SkinType::Face, SkinType::Hat})
        if (!Selected(type)) {
            Engine::Prefs::SetInt(PurchasedKey(type, DefaultKey), 1);
            Engine::Prefs::SetInt(std::string("Skin_Explored_") + KindName(type) + "_" + DefaultKey, 1);
        }
    Engine::Prefs::Save();
    // A handler may select while it hears the load, so every key is read first.
    auto face = Selected(SkinType::Face), flag = Selected(SkinType::Flag), hat = Selected(SkinType::Hat);
    _onFaceSelected.Invoke(face);
    _onFlagSelected.Invoke(flag);
    _onHatSelected.Invoke(hat);
}

void SkinShop::UnlockFullSkinItem(SkinType type, const std::string& key, bool select) {
    ReadCatalog();
    std::string item = Knows(type, key) ? key : DefaultKey;
    Engine::Prefs::SetInt(std::string("Skin_Explored_") + KindName(type) + "_" + item, 1);
    Engine::Prefs::SetInt(PurchasedKey(type, item), 1);
    if (select) Engine::Prefs::SetString(SelectedKey(type), item);
    Engine::Prefs::Save();
    if (select) EventOf(type).Invoke(std::optional<std::string>(item));
}

std::vector<std::string> SkinShop::GetAvailableSkinKeys(SkinType type) {
    std::vector<std::string> keys;
    for (const std::string& key : Keys(type))
        if (Engine::Prefs::GetInt(std::string("Skin_Explored_") + KindName(type) + "_" + key, 0) == 1 && !IsPurchased(type, key))
            keys.push_back(key);
    return keys;
}

void SkinShop::UnlockRandomSkins(SkinType type, int count) {
    auto candidates = GetAvailableSkinKeys(type);
    for (int unlocked = 0; unlocked < count && !candidates.empty(); ++unlocked) {
        const int at = Engine::Random::Global().Range(0, int(candidates.size()));
        const std::string key = candidates[size_t(at)];
        candidates.erase(candidates.begin() + at);
        UnlockFullSkinItem(type, key, false);
    }
}

std::shared_ptr<Engine::Sprite> SkinShop::GetFace(const std::string& key) const {
    const auto& list = EntriesOf(SkinType::Face);
    for (const auto& e : list)
        if (e.key == key) return SpriteOf(e.art);
    return list.empty() ? nullptr : SpriteOf(list.front().art);
}

std::shared_ptr<Engine::Sprite> SkinShop::GetFlag(const std::string& key) const {
    const auto& list = EntriesOf(SkinType::Flag);
    for (const auto& e : list)
        if (e.key == key) return SpriteOf(e.art);
    return list.empty() ? nullptr : SpriteOf(list.front().art);
}

Engine::TemplateRef SkinShop::GetHat(const std::string& key) const {
    const auto& list = EntriesOf(SkinType::Hat);
    for (const auto& e : list)
        if (e.key == key) return Engine::TemplateRef{e.art};
    return list.empty() ? Engine::TemplateRef{} : Engine::TemplateRef{list.front().art};
}

void SkinShop::Reflect(Engine::TypeBuilder<SkinShop>& t) { t.Field("_catalogPath", &SkinShop::_catalogPath); }

}  // namespace TQ::Gameplay::Skins

ENGINE_TYPE(TQ::Gameplay::Skins::SkinShop, "TQ.Gameplay.Skins.SkinShop", IEntityComponentInit);
