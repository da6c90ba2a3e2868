/*
 * Turns the player's country into a save record and back. Load checks the record step by step and
 * keeps its key in _playerData, from which PlayerCountryKey answers. GetData does not write that
 * loaded copy out again but rebuilds it from the registry's current country. A rejected record
 * leaves _playerData null, just like an absent one.
 */
#include "gameplay/Controllers/PlayerSaveSubject.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SaveSystem/SMLogger.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "world/Planet/CountryHandler.h"

namespace TQ::Gameplay::Controllers {

void to_json(Engine::Json& j, const PlayerSaveSubject::PlayerData& d) { j = Engine::Json{{"CountryKey", d.CountryKey}}; }

// Both at and get throw on a missing or wrongly typed value, so Load checks for these before
// converting.
void from_json(const Engine::Json& j, PlayerSaveSubject::PlayerData& d) { d.CountryKey = j.at("CountryKey").get<std::string>(); }

std::optional<std::string> PlayerSaveSubject::PlayerCountryKey() const {
    if (!_playerData) return std::nullopt;
    return _playerData->CountryKey;
}

void PlayerSaveSubject::Initialize(EntitySystem& system) {
    _countryHandler = TQ::Gameplay::Planet::CountryHandler::From(system.Systems());
    if (!system.TryGetEntityComponent<PlayerCountryHandler>(_playerCountryHandler, true) || !_playerCountryHandler) return;
    // A country set up from the save raises the same event, so loading can report a change too.
    _playerCountryHandler->OnPlayerCountrySelected() += [this](const std::shared_ptr<ICountry>&) { OnDataChanged.Invoke(*this); };
}

void PlayerSaveSubject::Load(const SaveLoad::SaveData& data) {
    // Cleared first, so a failed load cannot leave the key of an earlier one behind.
    _playerData = nullptr;
    // Nothing stored is a normal first start and is not logged as an error.
    if (data.Data.IsNull()) return;
    using Game::SaveSystem::Core::SMLogger;
    if (data.Data.Tag() != Engine::SaveTag::Record) {
        Engine::Log::Error("Save record {} holds {} value, not a player record; the country is chosen again", data.Key,
                           SMLogger::WithArticle(data.Data.TypeName()));
        return;
    }
    Engine::Json json = data.Data.AsJson();
    if (!json.is_object()) {
        Engine::Log::Error("Save record {} is {}, not a player record; the country is chosen again", data.Key,
                           SMLogger::WithArticle(json.type_name()));
        return;
    }
    // The contains test comes first because operator[] on a non-const object would insert the
    // missing key. {"CountryKey": 7} is refused and logged with its type, {} with "nothing".
    if (!json.contains("CountryKey") || !json["CountryKey"].is_string()) {
        std::string found = json.contains("CountryKey") ? SMLogger::WithArticle(json["CountryKey"].type_name()) : "nothing";
        Engine::Log::Error("Save record {}: \"CountryKey\" holds {}, not a text; the country is chosen again", data.Key, found);
        return;
    }
    _playerData = std::make_shared<PlayerData>(json.get<PlayerData>());
}

SaveLoad::SaveData PlayerSaveSubject::GetData() {
    // Without a country the result carries a null value, which Load takes as nothing stored.
    if (!_countryHandler || !_countryHandler->PlayerCountry()) return SaveLoad::SaveData(std::string(), Engine::SaveValue(), 0);
    // Refreshing the member keeps Data and PlayerCountryKey in step with the record handed out.
    _playerData = std::make_shared<PlayerData>(PlayerData{_countryHandler->PlayerCountry()->Key()});
    return SaveLoad::SaveData(_playerKey, Engine::SaveValue::Record(Engine::Json(*_playerData), "PlayerData"), _defaultSlot);
}

void PlayerSaveSubject::Reflect(Engine::TypeBuilder<PlayerSaveSubject>& t) {
    t.Field("_active", &PlayerSaveSubject::_active)
        .Field("_playerKey", &PlayerSaveSubject::_playerKey)
        .Field("_defaultSlot", &PlayerSaveSubject::_defaultSlot);
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::PlayerSaveSubject, "TQ.Gameplay.Controllers.PlayerSaveSubject", IEntityComponentInit);
