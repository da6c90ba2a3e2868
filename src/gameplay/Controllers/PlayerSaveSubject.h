#pragma once
// The saved player record: the key of the player's country. It reads the country from the
// country registry, its one holder, and hands the loaded key to it; it holds no country itself.
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/SaveSystem/SaveLoad/ISaveSubject.h"
#include "framework/SaveSystem/SaveLoad/SaveData.h"
#include "world/Services/PlanetPresentationServices.h"

namespace TQ::Gameplay::Planet {
class CountryHandler;
}

namespace TQ::Gameplay::Controllers {

class PlayerCountryHandler;

class PlayerSaveSubject : public Engine::Object,
                          public IEntityComponentInit,
                          public SaveLoad::SaveSubjectEvents,
                          public TQ::Gameplay::Planet::IPlayerCountrySave {
public:
    struct PlayerData {
        std::string CountryKey;
    };

    std::string Key() const override { return _playerKey; }
    int Slot() const override { return _defaultSlot; }
    bool Active() const override { return _active; }
    // Null when nothing is stored.
    const std::shared_ptr<PlayerData>& Data() const { return _playerData; }
    // The loaded record's key; none when nothing is stored.
    std::optional<std::string> PlayerCountryKey() const override;

    void Initialize(EntitySystem& system) override;
    void Load(const SaveLoad::SaveData& data) override;
    SaveLoad::SaveData GetData() override;

    static void Reflect(Engine::TypeBuilder<PlayerSaveSubject>& t);

private:
    bool _active = true;
    std::string _playerKey = "Player";
    int _defaultSlot = 0;
    PlayerCountryHandler* _playerCountryHandler = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    std::shared_ptr<PlayerData> _playerData;
};

void to_json(Engine::Json& j, const PlayerSaveSubject::PlayerData& d);
void from_json(const Engine::Json& j, PlayerSaveSubject::PlayerData& d);

}  // namespace TQ::Gameplay::Controllers
