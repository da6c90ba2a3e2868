#pragma once
// Rich-text markup of labels. Tags:
//   <color=red> / <color=#RRGGBB> / <color=#RRGGBBAA> ... </color>   (nest)
//   <sprite=N>        sprite N of the label's atlas, drawn untinted (white)
//   <sprite=N tint>   the same, tinted with the current colour
//   <u> ... </u>      underline
//   <s> ... </s>      strikethrough (a bar through the middle of the letters)
// A tag that is not one of these stays as literal text. "&lt;", "&gt;" and "&amp;" decode to
// '<', '>' and '&'; Escape() writes them, so typed text never turns into markup.
#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct TextRun {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    std::string text;  // UTF-8, Text runs
    int sprite = -1;   // atlas index, Sprite runs
    bool tint = false;
    glm::vec4 color{1};
    bool underline = false;
    bool strikethrough = false;

    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    // Runs in order; neighbouring text of the same style is one run.
    static std::vector<TextRun> Parse(std::string_view markup, const glm::vec4& baseColor, bool underline = false,
                                      bool strikethrough = false);
    // The text without markup (sprites dropped), as a plain label would show it.
    static std::string Plain(std::string_view markup);
    static std::string Escape(std::string_view text);
};

}  // namespace Engine
