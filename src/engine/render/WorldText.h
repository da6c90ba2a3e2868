#pragma once
// A rich-text label standing in the world: one quad per character in a mesh, laid out in a
// rectangle of world units centred on the object, reading along -x (the screen right of a
// camera turned like the label), y up, facing -z. At wake-up the
// object gets a MeshFilter with the mesh and a MeshRenderer drawing it with the font atlas
// ("Unlit/Text") when it has none of its own. Characters() tells which vertices belong to which
// character, so a modifier can move characters one by one and put the plain mesh back.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/ui/ITextLabel.h"

namespace Engine {

class Font;

class WorldText : public Component, public ITextLabel {
public:
    struct Character {
        char32_t codepoint = 0;
        bool visible = false;  // spaces and line breaks have no quad
        int firstVertex = -1;  // four vertices from here when visible
        glm::vec2 baseline{0};  // the pen on the baseline at the glyph's centre, in the mesh
        int line = 0;
    };

    const std::string& Text() const override { return _text; }
    float FontSize() const { return _fontSize; }
    const glm::vec2& Size() const { return _size; }
    const glm::vec4& Color() const { return _color; }
    void SetText(std::string_view text) override;
    void SetFontSize(float size);
    // The label's rectangle, world units.
    void SetSize(const glm::vec2& size);
    void SetColor(const glm::vec4& color);

    // Bumps with every change of the text, its style or its rectangle.
    std::uint64_t Version() const { return _version; }
    // Laid out on demand; the same mesh object across rebuilds.
    const std::shared_ptr<Mesh>& TextMesh();
    const std::vector<Character>& Characters();
    // The laid-out positions, whatever a modifier did to the mesh since.
    const std::vector<glm::vec3>& PlainVertices();
    // Puts the laid-out positions back into the mesh.
    void RestorePlain();

    void Awake() override;
    // "Unlit/Text" over the default font's atlas; one material for every label.
    static std::shared_ptr<class Material> TextMaterial();
    static void Reflect(TypeBuilder<WorldText>& t);

private:
    // The drawn mesh follows every change at once.
    void Changed() { ++_version, Build(); }
    void Build();

    std::string _text;
    float _fontSize = 1.0f;
    glm::vec2 _size{10.0f, 2.0f};
    glm::vec4 _color{1.0f};

    std::uint64_t _version = 1;
    bool _built = false;
    std::shared_ptr<Mesh> _mesh = std::make_shared<Mesh>("WorldText");
    std::vector<Character> _characters;
    std::vector<glm::vec3> _plain;
};

}  // namespace Engine
