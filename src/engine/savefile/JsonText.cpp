/*
 * Turns nlohmann values into compact JSON text and checks JSON text without building a tree. The
 * Write side recurses through a value and appends to one output string. The reading side is a
 * single forward cursor: Scanner moves it over valid text and keeps the first error. Members and
 * TypedEntries drive that scanner and cut raw slices out of the input between two cursor
 * positions. Those slices are views, so the input text must outlive the results.
 */
#include "engine/savefile/JsonText.h"

#include <charconv>
#include <cmath>
#include <cctype>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace Engine::JsonText {
namespace {

// Copies unescaped stretches in bulk: `run` is where the stretch not yet written begins. For a,
// newline, b the newline at i = 1 flushes one byte from 0, sets run to 2 and adds the escape; the
// append after the loop writes the b. Bytes from 0x80 up pass through unchanged, so UTF-8 text
// stays as it is.
void WriteString(std::string_view s, std::string& out) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    size_t run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Unsigned, since a plain char may be negative for UTF-8 bytes and would then pass for a
        // control character below 0x20.
        const auto c = static_cast<unsigned char>(s[i]);
        const char* esc = nullptr;
        switch (c) {
            case '"': esc = "\\\""; break;
            case '\\': esc = "\\\\"; break;
            case '\b': esc = "\\b"; break;
            case '\f': esc = "\\f"; break;
            case '\n': esc = "\\n"; break;
            case '\r': esc = "\\r"; break;
            case '\t': esc = "\\t"; break;
            default: break;
        }
        if (!esc && c >= 0x20) continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        if (esc) {
            out += esc;
        } else {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

// to_chars without a precision gives the shortest text that reads back as the same double. JSON
// has no literal for NaN or infinity, so those become null here; a caller that must keep them has
// to encode them before this point.
void WriteDouble(double d, std::string& out) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    // The longest shortest-form double has 24 characters, as in -2.2250738585072014e-308, so the
    // conversion fits and `ec` needs no check.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    std::string_view text(buf, static_cast<size_t>(end - buf));
    out += text;
    // Keeps a float a float when read back.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

template <class I>
void WriteInt(I i, std::string& out) {
    // A 64-bit integer needs at most 20 characters, sign included.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, i);
    out.append(buf, static_cast<size_t>(end - buf));
}

// Strict RFC 8259 scanning, with UTF-8 checks in strings.
class Scanner {
public:
    // Holds pointers into `text` and copies nothing, so the text must stay alive and unmoved while
    // the scanner is used.
    explicit Scanner(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

    // Scans one value and leaves the cursor right behind its last character, which is what lets
    // callers cut out raw text. The depth limit bounds the recursion through Object and Array, so
    // deeply nested input ends in an error and not in a stack overflow. A caller that starts at a
    // nested value counts from 0 again.
    bool Value(int depth = 0) {
        if (depth > 512) return Fail("nested too deeply");
        Space();
        if (_p == _end) return Fail("unexpected end");
        switch (*_p) {
            case '{': return Object(depth);
            case '[': return Array(depth);
            case '"': return String(nullptr);
            case 't': return Literal("true");
            case 'f': return Literal("false");
            case 'n': return Literal("null");
            default: return Number();
        }
    }
    // Checks a string and, if `out` is given, stores its content, but just when it has no escapes.
    // With an escape `out` is left untouched, and Key relies on that to notice that decoding is
    // needed.
    bool String(std::string* out) {
        if (_p == _end || *_p != '"') return Fail("string expected");
        ++_p;
        const char* start = _p;
        bool plain = true;
        while (_p < _end) {
            auto c = static_cast<unsigned char>(*_p);
            if (c == '"') {
                if (out && plain) out->assign(start, static_cast<size_t>(_p - start));
                ++_p;
                return true;
            }
            // JSON wants control characters escaped, so a raw newline or tab inside the quotes is
            // refused.
            if (c < 0x20) return Fail("control character in string");
            if (c == '\\') {
                plain = false;
                if (++_p == _end) return Fail("unexpected end");
                char e = *_p++;
                if (e == 'u') {
                    // Checks for four hex digits only; whether surrogates form a pair is not
                    // looked at here.
                    for (int k = 0; k < 4; ++k, ++_p)
                        if (_p == _end || !std::isxdigit(static_cast<unsigned char>(*_p))) return Fail("bad \\u escape");
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return Fail("bad escape");
                }
                continue;
            }
            if (c < 0x80) {
                ++_p;
                continue;
            }
            if (!Utf8()) return Fail("invalid UTF-8");
        }
        return Fail("unterminated string");
    }
    void Space() {
        while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
    }
    // Keeps the first reason. Outer callers may report their own failure on top, and the message
    // still names the innermost cause: after "bad number" a later "bad value" changes nothing.
    bool Fail(const char* why) {
        if (_error.empty()) _error = why;
        return false;
    }
    // Skips white space even when the character is not there. Records no error, because a missing
    // comma or closing bracket is often just the other branch of the grammar.
    bool Expect(char c) {
        Space();
        if (_p == _end || *_p != c) return false;
        ++_p;
        return true;
    }
    bool AtEnd() {
        Space();
        return _p == _end;
    }
    const char* Pos() const { return _p; }
    // A member key; escaped keys are decoded by nlohmann.
    bool Key(std::string& key) {
        Space();
        const char* start = _p;
        key.clear();
        if (!String(&key)) return false;
        // String leaves the key empty in two cases: the key really is "", which spans 2 bytes, or
        // it holds an escape and spans more. The second case is parsed again, quotes included, to
        // decode it.
        if (key.empty() && _p - start > 2)
            key = Json::parse(std::string_view(start, static_cast<size_t>(_p - start))).get<std::string>();
        return true;
    }
    const std::string& Error() const { return _error; }

private:
    // Called with the cursor on the opening brace. The empty object is handled first, so that
    // after a comma another member is required and {"a":1,} fails at the closing brace.
    bool Object(int depth) {
        ++_p;
        if (Expect('}')) return true;
        do {
            Space();
            if (!String(nullptr)) return false;
            if (!Expect(':')) return Fail("':' expected");
            if (!Value(depth + 1)) return false;
        } while (Expect(','));
        return Expect('}') || Fail("'}' expected");
    }
    bool Array(int depth) {
        ++_p;
        if (Expect(']')) return true;
        do {
            if (!Value(depth + 1)) return false;
        } while (Expect(','));
        return Expect(']') || Fail("']' expected");
    }
    // Compares the remaining length first, so a text cut off as "tru" is not read past its end.
    bool Literal(std::string_view word) {
        if (static_cast<size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
            return Fail("bad literal");
        _p += word.size();
        return true;
    }
    bool Digits() {
        const char* s = _p;
        while (_p < _end && *_p >= '0' && *_p <= '9') ++_p;
        return _p != s;
    }
    // Follows the JSON grammar: after a leading 0 no further digit is taken. In 01 the number ends
    // behind the 0, and the caller then fails on the 1, where it expects a comma, a bracket or the
    // end.
    bool Number() {
        if (_p < _end && *_p == '-') ++_p;
        if (_p < _end && *_p == '0') ++_p;
        else if (!Digits()) return Fail("bad value");
        if (_p < _end && *_p == '.') {
            ++_p;
            if (!Digits()) return Fail("bad number");
        }
        if (_p < _end && (*_p == 'e' || *_p == 'E')) {
            ++_p;
            if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
            if (!Digits()) return Fail("bad number");
        }
        return true;
    }
    // Checks one multi-byte sequence starting at a byte of 0x80 or more; `n` is the count of
    // continuation bytes. E2 82 AC gives n = 2 and cp 2, then 130, then 8364, which is U+20AC. The
    // cursor moves only on success, so an error position points at the lead byte.
    bool Utf8() {
        auto c = static_cast<unsigned char>(*_p);
        int n;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07;
        else return false;
        // The lead byte and `n` more must be left, so exactly `n` remaining bytes is one too few.
        if (_end - _p <= n) return false;
        for (int k = 1; k <= n; ++k) {
            auto t = static_cast<unsigned char>(_p[k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Refuses overlong forms, surrogates and code points above U+10FFFF. Overlong two-byte
        // forms need no test here, as the lead bytes C0 and C1 are not accepted above.
        if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        _p += n + 1;
        return true;
    }

    const char* _p;
    const char* _end;
    std::string _error;
};

}  // namespace

void Write(const Json& value, std::string& out) {
    switch (value.type()) {
        case Json::value_t::null: out += "null"; break;
        case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
        case Json::value_t::number_integer: WriteInt(value.get<std::int64_t>(), out); break;
        // Kept apart from the signed case: values above INT64_MAX would come out negative if read
        // as int64_t.
        case Json::value_t::number_unsigned: WriteInt(value.get<std::uint64_t>(), out); break;
        case Json::value_t::number_float: WriteDouble(value.get<double>(), out); break;
        case Json::value_t::string: WriteString(value.get_ref<const std::string&>(), out); break;
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& v : value) {
                if (!first) out += ',';
                first = false;
                Write(v, out);
            }
            out += ']';
            break;
        }
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [k, v] : value.items()) {
                if (!first) out += ',';
                first = false;
                WriteString(k, out);
                out += ':';
                Write(v, out);
            }
            out += '}';
            break;
        }
        default: out += value.dump(); break;  // binary and discarded values: not ours
    }
}

std::string Write(const Json& value) {
    std::string out;
    Write(value, out);
    return out;
}

// Lists members in the order of the text and keeps duplicate keys, so the caller decides which one
// counts. Nested values are checked in full but stay raw text.
std::optional<std::vector<std::pair<std::string, std::string_view>>> Members(std::string_view object, std::string& error) {
    Scanner s(object);
    std::vector<std::pair<std::string, std::string_view>> members;
    auto fail = [&](const char* why) {
        s.Fail(why);
        error = s.Error() + " at byte " + std::to_string(s.Pos() - object.data());
        return std::nullopt;
    };
    if (!s.Expect('{')) return fail("object expected");
    if (!s.Expect('}')) {
        do {
            std::string key;
            if (!s.Key(key)) return fail("key expected");
            if (!s.Expect(':')) return fail("':' expected");
            // Moves to the value before `start` is taken, so the slice has no leading white space.
            s.Space();
            const char* start = s.Pos();
            if (!s.Value()) return fail("bad value");
            members.emplace_back(std::move(key), std::string_view(start, static_cast<size_t>(s.Pos() - start)));
        } while (s.Expect(','));
        if (!s.Expect('}')) return fail("'}' expected");
    }
    if (!s.AtEnd()) return fail("text after the object");
    return members;
}

// Runs the same `object` loop on three levels: the root, the "values" table and each entry in it.
// Duplicate keys are kept in order. The text of each value is a view into `document`.
std::optional<std::vector<TypedEntry>> TypedEntries(std::string_view document, std::string& error) {
    Scanner s(document);
    std::vector<TypedEntry> entries;
    bool sawValues = false;
    std::string untypedKey;  // set when an entry is valid JSON but not a typed value
    auto fail = [&](const char* why) -> std::optional<std::vector<TypedEntry>> {
        s.Fail(why);
        // A value of the wrong shape is still valid JSON, so the scanner's own error would
        // mislead; the key is named instead.
        if (!untypedKey.empty()) error = "key " + untypedKey + " holds not a typed value";
        else error = "not JSON (" + s.Error() + " at byte " + std::to_string(s.Pos() - document.data()) + ")";
        return std::nullopt;
    };
    // Members of an object, each handled by `member` with the scanner at its value.
    auto object = [&](auto&& member) -> bool {
        if (!s.Expect('{')) return s.Fail("object expected");
        if (s.Expect('}')) return true;
        do {
            std::string key;
            if (!s.Key(key)) return false;
            if (!s.Expect(':')) return s.Fail("':' expected");
            s.Space();
            if (!member(key)) return false;
        } while (s.Expect(','));
        return s.Expect('}') || s.Fail("'}' expected");
    };
    bool ok = object([&](const std::string& rootKey) {
        // Other root members, such as "format" and "version", are checked as JSON and skipped
        // without a look at their content.
        if (rootKey != "values") return s.Value();
        sawValues = true;
        return object([&](const std::string& key) {
            TypedEntry entry;
            entry.key = key;
            bool hasType = false, hasValue = false;
            if (s.Pos() < document.data() + document.size() && *s.Pos() != '{') {
                // The value is scanned before the key is blamed: if it is broken JSON, the
                // scanner's error with its byte position is reported instead.
                if (s.Value()) untypedKey = key;
                return false;
            }
            bool good = object([&](const std::string& field) {
                const char* start = s.Pos();
                // A "type" that is not a string falls through to the plain scan below and leaves
                // hasType false, so the entry is reported as untyped.
                if (field == "type" && s.Pos() < document.data() + document.size() && *s.Pos() == '"') {
                    hasType = true;
                    return s.Key(entry.type);
                }
                if (!s.Value()) return false;
                if (field == "value") {
                    hasValue = true;
                    entry.value = std::string_view(start, static_cast<size_t>(s.Pos() - start));
                }
                return true;
            });
            if (!good) return false;
            if (!hasType || !hasValue) {
                untypedKey = key;
                return false;
            }
            entries.push_back(std::move(entry));
            return true;
        });
    });
    if (!ok) return fail("bad document");
    if (!s.AtEnd()) return fail("text after the document");
    if (!sawValues) {
        error = "no values table";  // valid JSON, not a save
        return std::nullopt;
    }
    return entries;
}

}  // namespace Engine::JsonText
