#pragma once
// What code that only writes a line of text needs from a label, on the screen (Label) or
// standing in the world (WorldText).
#include <string>
#include <string_view>

namespace Engine {

class ITextLabel {
public:
    virtual ~ITextLabel() = default;
    virtual const std::string& Text() const = 0;
    virtual void SetText(std::string_view text) = 0;
};

}  // namespace Engine
