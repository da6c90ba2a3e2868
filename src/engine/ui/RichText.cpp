/*
 * Splits label markup into styled runs of text and sprites, and strips or escapes that markup.
 * Parse collects literal characters in a pending buffer and hands them to the Parser before each
 * tag, so that a style change touches only what follows. The Parser holds the current style as a
 * colour stack and two nesting counters, and copies it into each run it creates. Plain reuses
 * Parse and keeps just the text.
 */
#include "engine/ui/RichText.h"

#include <charconv>

#include "engine/ui/UIJson.h"

namespace Engine {
namespace {

// The colour stack must hold the base colour before any text or tag arrives, because Color reads
// its top. The base styles stand apart from the counters, so a closing tag cannot switch off an
// underline the label itself asked for.
struct Parser {
    std::vector<TextRun> runs;
    std::vector<glm::vec4> colors;
    int underline = 0;
    bool baseUnderline = false;
    int strike = 0;
    bool baseStrike = false;

    glm::vec4 Color() const { return colors.back(); }
    bool Underlined() const { return baseUnderline || underline > 0; }
    bool Struck() const { return baseStrike || strike > 0; }

    void AddText(std::string_view s) {
        if (s.empty()) return;
        if (!runs.empty()) {
            TextRun& last = runs.back();
            // Same style as the last run: extend it, which also rejoins text that was flushed
            // ahead of an unknown tag.
            if (last.kind == TextRun::Kind::Text && last.color == Color() && last.underline == Underlined() &&
                last.strikethrough == Struck()) {
                last.text += s;
                return;
            }
        }
        TextRun r;
        r.text = std::string(s);
        r.color = Color();
        r.underline = Underlined();
        r.strikethrough = Struck();
        runs.push_back(std::move(r));
    }

    // Applies a tag body (between '<' and '>'); false when it is not a known tag.
    bool Tag(std::string_view body) {
        if (body == "/color") {
            // The base colour at the bottom stays, so a surplus closing tag does nothing.
            if (colors.size() > 1) colors.pop_back();
            return true;
        }
        if (body == "u") {
            ++underline;
            return true;
        }
        if (body == "/u") {
            if (underline > 0) --underline;
            return true;
        }
        if (body == "s") {
            ++strike;
            return true;
        }
        if (body == "/s") {
            if (strike > 0) --strike;
            return true;
        }
        if (body.starts_with("color=")) {
            std::string_view v = body.substr(6);
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            auto c = ParseColor(v);
            if (!c) return false;
            colors.push_back(*c);
            return true;
        }
        if (body.starts_with("sprite=")) {
            std::string_view v = body.substr(7);
            bool tint = false;
            if (auto sp = v.find(' '); sp != std::string_view::npos) {
                std::string_view rest = v.substr(sp + 1);
                v = v.substr(0, sp);
                if (rest != "tint" && rest != "tint=1") return false;
                tint = true;
            }
            int index = -1;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), index);
            // The whole value has to be a number that fits an int: 12 passes, while 12x, -1 and an
            // empty value leave the tag as literal text.
            if (ec != std::errc() || end != v.data() + v.size() || index < 0) return false;
            TextRun r;
            r.kind = TextRun::Kind::Sprite;
            r.sprite = index;
            r.tint = tint;
            r.color = Color();
            r.underline = Underlined();
            r.strikethrough = Struck();
            runs.push_back(std::move(r));
            return true;
        }
        return false;
    }
};

// Decodes the entity at s[i] ('&'); returns its length or 0.
size_t Entity(std::string_view s, size_t i, char& out) {
    std::string_view rest = s.substr(i);
    if (rest.starts_with("&lt;")) { out = '<'; return 4; }
    if (rest.starts_with("&gt;")) { out = '>'; return 4; }
    if (rest.starts_with("&amp;")) { out = '&'; return 5; }
    return 0;
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view s, const glm::vec4& baseColor, bool underline, bool strikethrough) {
    Parser p;
    p.colors.push_back(baseColor);
    p.baseUnderline = underline;
    p.baseStrike = strikethrough;
    std::string pending;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '<') {
            size_t close = s.find('>', i + 1);
            size_t nextOpen = s.find('<', i + 1);
            // A '<' starts a tag only if its '>' comes before another '<'; otherwise it falls
            // through and is kept as plain text.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                std::string_view body = s.substr(i + 1, close - i - 1);
                // Text before a tag keeps the style that held before it.
                std::string before = pending;
                pending.clear();
                p.AddText(before);
                if (p.Tag(body)) {
                    i = close + 1;
                    continue;
                }
                // The unknown tag is copied raw, without decoding entities inside it, and goes out
                // with the text that follows.
                pending.assign(s.substr(i, close - i + 1));
                i = close + 1;
                continue;
            }
        } else if (c == '&') {
            char decoded;
            // Decoded characters go straight to the pending text and are not scanned again, so an
            // escaped '<' cannot open a tag.
            if (size_t n = Entity(s, i, decoded)) {
                pending += decoded;
                i += n;
                continue;
            }
        }
        pending += c;
        ++i;
    }
    p.AddText(pending);
    return p.runs;
}

std::string RichText::Plain(std::string_view markup) {
    std::string out;
    for (const auto& r : Parse(markup, glm::vec4(1)))
        if (r.kind == TextRun::Kind::Text) out += r.text;
    return out;
}

// Covers the three characters that Parse treats specially, so Plain applied to the result gives
// back the input.
std::string RichText::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

}  // namespace Engine
