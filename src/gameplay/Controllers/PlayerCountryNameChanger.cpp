/*
 * Carries the text typed in the name field to the player's country, and the country's name back to
 * the field. UpdateCountryName shows the name of a selected country and keeps the first one in the
 * saves; NameChanged cleans each edit, falls back to that stored name and renames the country. The
 * registry does the renaming when there is one, otherwise the country is changed directly.
 */
#include "gameplay/Controllers/PlayerCountryNameChanger.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/ScreensServices.h"
#include "world/Planet/CountryHandler.h"

namespace TQ::Gameplay::Controllers {

namespace {

// Compares with ASCII characters only, so the bytes of multi-byte UTF-8 letters never match,
// whatever the locale or the sign of char.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

void PlayerCountryNameChanger::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    // A field given through SetNameInputField beforehand takes precedence over the top panel's.
    if (!_nameInputField && systems)
        if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>())
            if (auto* top = ui->GetElementByType<Services::ITopPanel>()) _nameInputField = top->PlyerNameTextField();
    _countryHandler = Planet::CountryHandler::From(systems);
    system.TryGetEntityComponent<PlayerCountryHandler>(_playerCountryHandler, true);
    if (_playerCountryHandler)
        _playerCountryHandler->OnPlayerCountrySelected() += [this](const auto& country) { UpdateCountryName(country); };
    // Only a limit of 0 is replaced; another limit already set on the field stays.
    if (_nameInputField && _nameInputField->CharacterLimit() == 0) _nameInputField->SetCharacterLimit(int(MaxNameLength));
    if (_nameInputField) _nameInputField->onValueChanged += [this](const std::string& text) { NameChanged(text); };
    // A country set before this subscription has already been announced, so it is fetched here.
    if (auto player = Player()) UpdateCountryName(player);
}

std::shared_ptr<ICountry> PlayerCountryNameChanger::Player() const {
    return _playerCountryHandler ? _playerCountryHandler->PlayerCountry() : nullptr;
}

std::optional<std::string> PlayerCountryNameChanger::PlayerName() const {
    auto player = Player();
    if (!player) return std::nullopt;
    return player->Name();
}

std::string PlayerCountryNameChanger::CleanName(std::string_view typed) {
    size_t begin = 0, end = typed.size();
    while (begin < end && IsSpace(typed[begin])) ++begin;
    while (end > begin && IsSpace(typed[end - 1])) --end;
    std::string_view name = typed.substr(begin, end - begin);
    // Counts letters while moving cut in bytes: 40 two-byte letters stop at 32 letters with cut at
    // 64. The first byte of each round is taken unconditionally, so the loop advances even over a
    // stray continuation byte.
    size_t letters = 0, cut = 0;
    while (cut < name.size() && letters < MaxNameLength) {
        ++cut;
        while (cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) ++cut;  // continuation bytes
        ++letters;
    }
    return std::string(name.substr(0, cut));
}

void PlayerCountryNameChanger::UpdateCountryName(const std::shared_ptr<ICountry>& country) {
    if (!country) return;
    // Stored only while nothing is there, so a name the player chose later does not replace the
    // starting one.
    if (auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves()) {
        std::string stored = saves->Load<std::string>(StartNameKey, std::string(), saves->DefaultCacheSettings());
        // Written through, so an empty field finds it in this same session.
        if (stored.empty()) saves->Save<std::string>(StartNameKey, country->Name(), saves->DefaultCacheSettings());
    }
    if (_nameInputField) _nameInputField->SetText(country->Name());
}

void PlayerCountryNameChanger::NameChanged(const std::string& text) {
    auto player = Player();
    if (!player) return;
    std::string name = CleanName(text);
    if (name.empty())
        if (auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves())
            name = saves->Load<std::string>(StartNameKey, std::string(), saves->DefaultCacheSettings());
    // With no stored name either, the country keeps the name it has.
    if (name.empty()) return;
    if (_countryHandler) _countryHandler->ChangeCountryName(player->Key(), name);
    else player->SetName(name);
    // Listeners get the cleaned or restored name, not the raw text of the field.
    OnPlayerNameChanged.Invoke(name);
}

void PlayerCountryNameChanger::Reflect(Engine::TypeBuilder<PlayerCountryNameChanger>&) {}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::PlayerCountryNameChanger, "TQ.Gameplay.Controllers.PlayerCountryNameChanger", IEntityComponentInit);
