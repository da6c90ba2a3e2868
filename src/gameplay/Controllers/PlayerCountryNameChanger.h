#pragma once
// Binds the top panel's player-name field to the player country's name and remembers the
// name the country had at the first start, which an empty field brings back.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "world/Countries/ICountry.h"

namespace Engine {
class InputField;
}
namespace TQ::Gameplay::Planet {
class CountryHandler;
}

namespace TQ::Gameplay::Controllers {

class PlayerCountryHandler;

class PlayerCountryNameChanger : public Engine::Object, public IEntityComponentInit {
public:
    static constexpr const char* StartNameKey = "StartPlayerCountryName";
    // The name field's limit, in letters.
    static constexpr size_t MaxNameLength = 32;

    void Initialize(EntitySystem& system) override;

    // Null without a player country.
    std::optional<std::string> PlayerName() const;
    void UpdateCountryName(const std::shared_ptr<ICountry>& country);
    void NameChanged(const std::string& text);
    // Trimmed and cut to MaxNameLength letters (whole UTF-8 sequences).
    static std::string CleanName(std::string_view typed);

    Engine::Event<const std::string&> OnPlayerNameChanged;

    void SetNameInputField(Engine::InputField* field) { _nameInputField = field; }

    static void Reflect(Engine::TypeBuilder<PlayerCountryNameChanger>& t);

private:
    std::shared_ptr<ICountry> Player() const;

    Engine::InputField* _nameInputField = nullptr;
    Planet::CountryHandler* _countryHandler = nullptr;
    PlayerCountryHandler* _playerCountryHandler = nullptr;
};

}  // namespace TQ::Gameplay::Controllers
