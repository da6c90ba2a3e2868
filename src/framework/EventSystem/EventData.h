#pragma once
// A typed world event with an optional bag of named values.
#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Object;
}

namespace TQ::Gameplay::EventSystem {

enum class EventType : std::int32_t {
    Undefined = -1,
    Battle = 0,
    Rebellion = 1,
    Nuke = 2,
    YearIncome = 3,
    EnemyUpgrade = 4,
    BuildingDamaged = 5,
    Trade = 6,
};

// The enumerator's name; the number for a value outside the enumeration.
std::string EventTypeName(EventType type);

class EventData {
public:
    using Dictionary = std::map<std::string, std::any, std::less<>>;

    EventData(const Engine::Object* sender, EventType type) : _sender(sender), _type(type) {}
    EventData(const Engine::Object* sender, EventType type, Dictionary data)
        : _sender(sender), _type(type), _data(std::move(data)) {}

    const Engine::Object* Sender() const { return _sender; }
    EventType Type() const { return _type; }
    // Null when the event carries no data.
    const Dictionary* Data() const { return _data ? &*_data : nullptr; }
    Dictionary* Data() { return _data ? &*_data : nullptr; }

    void SetSender(const Engine::Object* sender) { _sender = sender; }
    void SetType(EventType type) { _type = type; }
    void SetData(std::optional<Dictionary> data) { _data = std::move(data); }

private:
    const Engine::Object* _sender;
    EventType _type;
    std::optional<Dictionary> _data;
};

}  // namespace TQ::Gameplay::EventSystem
