/*
 * Holds one typed value of the save and converts it to and from its tagged JSON form. Scalars are
 * kept decoded, while records are kept as JSON text and parsed when their tree is first asked for.
 * A live record holds a function instead and runs it whenever its content is needed, until
 * Materialized fixes the result as text. WriteTo and the two Parse functions are counterparts: a
 * tag or encoding changed in one must change in the other.
 */
#include "engine/savefile/SaveValue.h"

#include "engine/savefile/JsonText.h"

#include <cmath>
#include <cstdlib>

namespace Engine {
namespace {

void AppendJsonString(std::string& out, std::string_view s) { JsonText::Write(Json(s), out); }

// JSON numbers cannot express these three values and JsonText would write null for them, so they
// are stored as strings that FloatFrom reads back.
std::string FloatText(double f) {
    if (std::isnan(f)) return "\"NaN\"";
    if (std::isinf(f)) return f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return JsonText::Write(Json(f));
}

// Also takes numbers written without a fraction, so 3 reads as 3.0. A string other than the three
// names gives nullopt.
std::optional<double> FloatFrom(const Json& j) {
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::nan("");
        if (s == "Infinity") return HUGE_VAL;
        if (s == "-Infinity") return -HUGE_VAL;
    }
    return std::nullopt;
}

}  // namespace

namespace detail {
// __cxa_demangle allocates its result with malloc, so it is copied first and then released with
// free. If demangling fails, the mangled name is returned.
std::string Demangle(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && out ? out : mangled;
    std::free(out);
    return name;
}
}  // namespace detail

// Several C++ types share one tag: the integer kinds are all "int" in the file, so their width is
// not recorded there.
SaveTag SaveType::Tag() const {
    switch (cpp) {
        case Cpp::Bool: return SaveTag::Bool;
        case Cpp::Int:
        case Cpp::Int64:
        case Cpp::OtherInteger: return SaveTag::Int;
        case Cpp::Float:
        case Cpp::Double: return SaveTag::Float;
        case Cpp::String: return SaveTag::String;
        case Cpp::DateTime: return SaveTag::DateTime;
        case Cpp::Value: return SaveTag::Null;
        case Cpp::Record: return SaveTag::Record;
    }
    return SaveTag::Record;
}

// These names are part of the file format. ParseChecked compares against the same strings, and a
// renamed tag would make existing saves unreadable.
std::string_view TagName(SaveTag tag) {
    switch (tag) {
        case SaveTag::Null: return "null";
        case SaveTag::Bool: return "bool";
        case SaveTag::Int: return "int";
        case SaveTag::Float: return "float";
        case SaveTag::String: return "string";
        case SaveTag::DateTime: return "datetime";
        case SaveTag::Record: return "record";
    }
    return "null";
}

SaveValue SaveValue::Bool(bool b) {
    SaveValue v;
    v._tag = SaveTag::Bool;
    v._typeName = "bool";
    v._v = b;
    return v;
}

// The type name lives in memory only: WriteTo leaves it out, so a value read from a file gets the
// default name instead.
SaveValue SaveValue::Int(std::int64_t i, std::string typeName) {
    SaveValue v;
    v._tag = SaveTag::Int;
    v._typeName = std::move(typeName);
    v._v = i;
    return v;
}

SaveValue SaveValue::Float(double f, std::string typeName) {
    SaveValue v;
    v._tag = SaveTag::Float;
    v._typeName = std::move(typeName);
    v._v = f;
    return v;
}

SaveValue SaveValue::String(std::string s) {
    SaveValue v;
    v._tag = SaveTag::String;
    v._typeName = "string";
    v._v = std::move(s);
    return v;
}

SaveValue SaveValue::DateTime(TimePoint t) {
    SaveValue v;
    v._tag = SaveTag::DateTime;
    v._typeName = "datetime";
    v._v = t;
    return v;
}

SaveValue SaveValue::Record(Json json, std::string typeName) {
    SaveValue v;
    v._tag = SaveTag::Record;
    v._typeName = std::move(typeName);
    auto body = std::make_shared<StoredRecord>();
    // The text must be written before the next line moves `json` away. Keeping both forms means a
    // later Tree needs no parse.
    body->text = JsonText::Write(json);
    body->tree = std::make_shared<const Json>(std::move(json));
    v._v = std::shared_ptr<const StoredRecord>(std::move(body));
    return v;
}

// Does not check the text. WriteTo puts it into the file as it is, so it must be exactly one valid
// JSON value; the tree is built on demand.
SaveValue SaveValue::RecordText(std::string text, std::string typeName) {
    SaveValue v;
    v._tag = SaveTag::Record;
    v._typeName = std::move(typeName);
    auto body = std::make_shared<StoredRecord>();
    body->text = std::move(text);
    v._v = std::shared_ptr<const StoredRecord>(std::move(body));
    return v;
}

// A live record gives a fresh tree on each call, showing the state at that moment. A stored one is
// parsed once and the tree kept in the shared body, so copies of the value profit as well. A parse
// error leaves here as a nlohmann exception, which AsJson translates.
std::shared_ptr<const Json> SaveValue::Tree() const {
    if (_tag != SaveTag::Record) CastFail("record");
    if (_live) return std::make_shared<const Json>((*_live)());
    const auto& body = std::get<std::shared_ptr<const StoredRecord>>(_v);
    if (!body->tree) body->tree = std::make_shared<const Json>(Json::parse(body->text));
    return body->tree;
}

// Sets `_live` and leaves `_v` at its default, so code that wants the record body must test
// `_live` first. Whatever the function refers to has to exist for as long as this value or a copy
// may still call it.
SaveValue SaveValue::Live(std::function<Json()> write, std::string typeName) {
    SaveValue v;
    v._tag = SaveTag::Record;
    v._typeName = std::move(typeName);
    v._live = std::make_shared<const std::function<Json()>>(std::move(write));
    return v;
}

void SaveValue::CastFail(std::string_view wanted) const {
    throw SaveCastError("Specified cast is not valid: a stored " + std::string(TagName(_tag)) + " cannot be read as " +
                        std::string(wanted));
}

bool SaveValue::AsBool() const {
    if (_tag != SaveTag::Bool) CastFail("bool");
    return std::get<bool>(_v);
}

// The tag must match exactly and nothing is converted: a stored int is not readable through
// AsFloat, nor a float through here.
std::int64_t SaveValue::AsInt() const {
    if (_tag != SaveTag::Int) CastFail("int");
    return std::get<std::int64_t>(_v);
}

double SaveValue::AsFloat() const {
    if (_tag != SaveTag::Float) CastFail("float");
    return std::get<double>(_v);
}

// The reference points into this value, so copy the string if it must outlive it.
const std::string& SaveValue::AsString() const {
    if (_tag != SaveTag::String) CastFail("string");
    return std::get<std::string>(_v);
}

TimePoint SaveValue::AsDateTime() const {
    if (_tag != SaveTag::DateTime) CastFail("datetime");
    return std::get<TimePoint>(_v);
}

// Returns a copy, so changes to it do not reach the stored record.
Json SaveValue::AsJson() const {
    try {
        return *Tree();
    } catch (const Json::exception& e) {
        throw SaveCastError(std::string("Stored record is not readable: ") + e.what());
    }
}

// Runs a live writer once and keeps the result as text. Values to be compared or stored go through
// here first, as two runs of the writer may give different text.
SaveValue SaveValue::Materialized() const {
    if (!_live) return *this;
    return RecordText(JsonText::Write((*_live)()), _typeName);
}

// A cheap test that compares records by identity: copies sharing one body or one writer are the
// same, while two records with equal text in separate bodies are not. A float NaN is not even the
// same as itself, and type names are ignored.
bool SaveValue::SameAs(const SaveValue& other) const {
    if (_tag != other._tag) return false;
    if (_tag == SaveTag::Record) return _live ? _live == other._live : !other._live && _v == other._v;
    return _v == other._v;
}

// Used just to reserve space, so it may be off. Strings add 2 for the quotes and ignore escapes;
// the flat 24 covers an integer, which takes up to 20 characters.
size_t SaveValue::TextSizeHint() const {
    if (auto* body = std::get_if<std::shared_ptr<const StoredRecord>>(&_v)) return (*body)->text.size();
    if (auto* text = std::get_if<std::string>(&_v)) return text->size() + 2;
    return 24;
}

// An int 7 becomes {"type":"int","value":7}. A live record runs its writer here, so two calls can
// give different text.
void SaveValue::WriteTo(std::string& out) const {
    out += "{\"type\":\"";
    out += TagName(_tag);
    out += "\",\"value\":";
    switch (_tag) {
        case SaveTag::Null: out += "null"; break;
        case SaveTag::Bool: out += std::get<bool>(_v) ? "true" : "false"; break;
        case SaveTag::Int: out += std::to_string(std::get<std::int64_t>(_v)); break;
        case SaveTag::Float: out += FloatText(std::get<double>(_v)); break;
        case SaveTag::String: AppendJsonString(out, std::get<std::string>(_v)); break;
        case SaveTag::DateTime: AppendJsonString(out, ToIso8601(std::get<TimePoint>(_v))); break;
        case SaveTag::Record:
            if (_live) JsonText::Write((*_live)(), out);
            else out += std::get<std::shared_ptr<const StoredRecord>>(_v)->text;
            break;
    }
    out += '}';
}

std::optional<SaveValue> SaveValue::Parse(std::string_view typedText, std::string& error) {
    auto members = JsonText::Members(typedText, error);
    if (!members) {
        error = "not a typed value";
        return std::nullopt;
    }
    std::optional<std::string_view> typeText, valueText;
    for (const auto& [k, v] : *members) {
        // The last of duplicate members wins, and unknown members are ignored.
        if (k == "type") typeText = v;
        else if (k == "value") valueText = v;
    }
    // Requires a string literal for the type, so that the get<std::string>() below does not meet
    // another kind of value.
    if (!typeText || !valueText || typeText->empty() || typeText->front() != '"') {
        error = "not a typed value";
        return std::nullopt;
    }
    try {
        return ParseChecked(Json::parse(*typeText).get<std::string>(), *valueText, error);
    } catch (const Json::exception& e) {
        error = std::string("a value nlohmann cannot read: ") + e.what();
        return std::nullopt;
    }
}

std::optional<SaveValue> SaveValue::Parse(const std::string& type, std::string_view valueText, std::string& error) {
    try {
        return ParseChecked(type, valueText, error);
    } catch (const Json::exception& e) {
        error = std::string("a value nlohmann cannot read: ") + e.what();
        return std::nullopt;
    }
}

// Gives the value, or nullopt with `error` set. May also throw nlohmann exceptions, which both
// Parse functions catch, so call it through them.
std::optional<SaveValue> SaveValue::ParseChecked(const std::string& type, std::string_view valueText, std::string& error) {
    // Leaves before the parse below, so loading a save costs no tree for its records. The text is
    // copied, since `valueText` is a view into the caller's buffer.
    if (type == "record") return RecordText(std::string(valueText));
    Json v = Json::parse(valueText);
    if (type == "null") {
        if (!v.is_null()) error = "a null with a payload";
        else return SaveValue();
    } else if (type == "bool") {
        if (!v.is_boolean()) error = "a bool that is not true or false";
        else return Bool(v.get<bool>());
    } else if (type == "int") {
        // nlohmann reads non-negative integers as unsigned, hence the upper limit:
        // 9223372036854775807 is accepted, while 9223372036854775808 would wrap to a negative
        // number and is refused. 5.0 is a float to nlohmann and is refused too.
        if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)))
            error = "an int that is not an integer";
        else return Int(v.get<std::int64_t>());
    } else if (type == "float") {
        if (auto f = FloatFrom(v)) return Float(*f);
        error = "a float that is not a number";
    } else if (type == "string") {
        if (!v.is_string()) error = "a string that is not text";
        else return String(v.get<std::string>());
    } else if (type == "datetime") {
        std::optional<TimePoint> t;
        if (v.is_string()) t = ParseIso8601(v.get_ref<const std::string&>());
        if (!t) error = "a datetime that is not ISO 8601";
        else return DateTime(*t);
    } else {
        error = "the unknown type tag \"" + type + "\"";
    }
    return std::nullopt;
}

}  // namespace Engine
