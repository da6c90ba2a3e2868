#pragma once
// A value of the save file: one of a small closed set of kinds, each written with
// its type tag ("bool", "int", "float", "string", "datetime", "record", "null").
// Records are plain JSON made by the value's own to_json; reading one back goes
// through the caller's from_json, so no class is ever created from a name in a file.
// The conversions are templates over JSON, so this header needs the whole of it.
#include <cxxabi.h>

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "engine/core/Clock.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class SaveValue;

// A stored value asked for as a type it does not hold.
class SaveCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class SaveTag { Null, Bool, Int, Float, String, DateTime, Record };

// What a C++ type is stored as.
struct SaveType {
    enum class Cpp { Bool, Int, Int64, OtherInteger, Float, Double, String, DateTime, Value, Record };
    Cpp cpp = Cpp::Record;
    std::string name;

    template <class T>
    static SaveType Of();
    SaveTag Tag() const;
};

std::string_view TagName(SaveTag tag);

namespace detail {
template <class T>
struct IsOptionalOrShared : std::false_type {};
template <class T>
struct IsOptionalOrShared<std::optional<T>> : std::true_type {
    using Element = T;
    static std::optional<T> Make(T&& v) { return std::optional<T>(std::move(v)); }
};
template <class T>
struct IsOptionalOrShared<std::shared_ptr<T>> : std::true_type {
    using Element = T;
    static std::shared_ptr<T> Make(T&& v) { return std::make_shared<T>(std::move(v)); }
};

std::string Demangle(const char* mangled);

template <class T>
std::string TypeNameOf() {
    if constexpr (std::is_base_of_v<Object, T>) {
        if (auto* info = TypeRegistry::Instance().Of<T>()) return info->fullName;
    }
    return Demangle(typeid(T).name());
}
}  // namespace detail

class SaveValue {
public:
    SaveValue() = default;  // null

    static SaveValue Bool(bool b);
    static SaveValue Int(std::int64_t i, std::string typeName = "int");
    static SaveValue Float(double f, std::string typeName = "float");
    static SaveValue String(std::string s);
    static SaveValue DateTime(TimePoint t);
    static SaveValue Record(Json json, std::string typeName = "record");
    // A record from JSON text that is known to be valid; parsed when first read.
    static SaveValue RecordText(std::string text, std::string typeName = "record");
    // A record serialised only when it is written, from whatever `write` sees then.
    static SaveValue Live(std::function<Json()> write, std::string typeName);

    // The stored form of any value the save file takes.
    template <class T>
    static SaveValue From(const T& value);
    // Held by reference: written as the object is when the value is stored.
    template <class T>
    static SaveValue From(std::shared_ptr<T> value);

    SaveTag Tag() const { return _tag; }
    bool IsNull() const { return _tag == SaveTag::Null; }
    bool IsLive() const { return static_cast<bool>(_live); }
    const std::string& TypeName() const { return _typeName; }

    // The value as T; SaveCastError when it holds another kind (a null gives an
    // empty std::optional or std::shared_ptr, and is an error for other types).
    template <class T>
    T As() const;

    bool AsBool() const;
    std::int64_t AsInt() const;
    double AsFloat() const;
    const std::string& AsString() const;
    TimePoint AsDateTime() const;
    // The record's JSON; a live record is serialised now.
    Json AsJson() const;

    // Same kind and value; records only when they are the very same record object.
    bool SameAs(const SaveValue& other) const;

    // A live record turned into its JSON now, ready to be kept in a file's contents.
    SaveValue Materialized() const;

    // Bytes of the stored text when known (records), else a small guess.
    size_t TextSizeHint() const;
    // File form: {"type": tag, "value": payload}, appended to `out`.
    void WriteTo(std::string& out) const;
    // Nullopt with `error` set when the text is not a well-formed typed value.
    static std::optional<SaveValue> Parse(std::string_view typedText, std::string& error);
    // The same from an entry already split into its type tag and raw value text.
    static std::optional<SaveValue> Parse(const std::string& type, std::string_view valueText, std::string& error);

private:
    struct StoredRecord {
        std::string text;
        mutable std::shared_ptr<const Json> tree;  // parsed on first read
    };

    [[noreturn]] void CastFail(std::string_view wanted) const;
    std::shared_ptr<const Json> Tree() const;
    static std::optional<SaveValue> ParseChecked(const std::string& type, std::string_view valueText, std::string& error);

    SaveTag _tag = SaveTag::Null;
    std::string _typeName = "null";
    std::variant<std::monostate, bool, std::int64_t, double, std::string, TimePoint, std::shared_ptr<const StoredRecord>> _v;
    std::shared_ptr<const std::function<Json()>> _live;
};

template <class T>
SaveType SaveType::Of() {
    using U = std::remove_cvref_t<T>;
    SaveType t;
    if constexpr (std::is_same_v<U, SaveValue>) {
        t.cpp = Cpp::Value;
        t.name = "object";
    } else if constexpr (std::is_same_v<U, bool>) {
        t.cpp = Cpp::Bool;
        t.name = "bool";
    } else if constexpr (std::is_same_v<U, int>) {
        t.cpp = Cpp::Int;
        t.name = "int";
    } else if constexpr (std::is_same_v<U, std::int64_t>) {
        t.cpp = Cpp::Int64;
        t.name = "int64";
    } else if constexpr (std::is_integral_v<U>) {
        t.cpp = Cpp::OtherInteger;
        t.name = detail::TypeNameOf<U>();
    } else if constexpr (std::is_same_v<U, float>) {
        t.cpp = Cpp::Float;
        t.name = "float";
    } else if constexpr (std::is_same_v<U, double>) {
        t.cpp = Cpp::Double;
        t.name = "double";
    } else if constexpr (std::is_same_v<U, std::string>) {
        t.cpp = Cpp::String;
        t.name = "string";
    } else if constexpr (std::is_same_v<U, TimePoint>) {
        t.cpp = Cpp::DateTime;
        t.name = "datetime";
    } else {
        t.cpp = Cpp::Record;
        t.name = detail::TypeNameOf<U>();
    }
    return t;
}

template <class T>
SaveValue SaveValue::From(const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, SaveValue>) {
        return value;
    } else if constexpr (std::is_same_v<U, bool>) {
        return Bool(value);
    } else if constexpr (std::is_integral_v<U>) {
        return Int(static_cast<std::int64_t>(value), SaveType::Of<U>().name);
    } else if constexpr (std::is_floating_point_v<U>) {
        return Float(static_cast<double>(value), SaveType::Of<U>().name);
    } else if constexpr (std::is_same_v<U, std::string>) {
        return String(value);
    } else if constexpr (std::is_same_v<U, TimePoint>) {
        return DateTime(value);
    } else if constexpr (requires(const U& u) { Json(u); }) {
        // Held as a copy so later changes by the caller do not leak in.
        return Live([copy = std::make_shared<const U>(value)] { return Json(*copy); }, SaveType::Of<U>().name);
    } else {
        static_assert(sizeof(U) == 0, "type has no to_json");
    }
}

template <class T>
SaveValue SaveValue::From(std::shared_ptr<T> value) {
    using U = std::remove_cv_t<T>;
    if (!value) return SaveValue();
    return Live([value] { return Json(*value); }, detail::TypeNameOf<U>());
}

template <class T>
T SaveValue::As() const {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, SaveValue>) {
        return *this;
    } else {
        if (_tag == SaveTag::Null) {
            if constexpr (detail::IsOptionalOrShared<U>::value) return U{};
            else CastFail(SaveType::Of<U>().name);
        }
        if constexpr (std::is_same_v<U, bool>) {
            return AsBool();
        } else if constexpr (std::is_integral_v<U>) {
            if (_tag != SaveTag::Int) CastFail(SaveType::Of<U>().name);
            auto i = std::get<std::int64_t>(_v);
            if constexpr (std::is_unsigned_v<U>) {
                if (i < 0 || static_cast<std::uint64_t>(i) > std::numeric_limits<U>::max()) CastFail(SaveType::Of<U>().name);
            } else {
                if (i < std::numeric_limits<U>::min() || i > std::numeric_limits<U>::max()) CastFail(SaveType::Of<U>().name);
            }
            return static_cast<U>(i);
        } else if constexpr (std::is_floating_point_v<U>) {
            return static_cast<U>(AsFloat());
        } else if constexpr (std::is_same_v<U, std::string>) {
            return AsString();
        } else if constexpr (std::is_same_v<U, TimePoint>) {
            return AsDateTime();
        } else {
            if (_tag != SaveTag::Record) CastFail(SaveType::Of<U>().name);
            try {
                if constexpr (detail::IsOptionalOrShared<U>::value) {
                    using Traits = detail::IsOptionalOrShared<U>;
                    return Traits::Make(Tree()->template get<typename Traits::Element>());
                } else {
                    return Tree()->template get<U>();
                }
            } catch (const Json::exception& e) {
                throw SaveCastError("Stored record cannot be read as " + SaveType::Of<U>().name + ": " + e.what());
            }
        }
    }
}

}  // namespace Engine
