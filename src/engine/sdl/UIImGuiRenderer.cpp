/*
 * Copies the engine's UI draw list into Dear ImGui's background draw list, through a Draw function
 * registered as a frame renderer. Two maps keyed by sprite texture id decide what a command
 * samples: a surface given to ShowSurface wins, otherwise TextureFor uploads the sprite's pixels
 * on demand. Both maps hold GL names that belong to one context, so Draw empties them when the
 * frame reports another one.
 */
#include "engine/sdl/UIImGuiRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdint>
#include <unordered_map>

#include "engine/app/FrameRenderers.h"
#include "engine/core/Registration.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIDrawList.h"

namespace Engine {
namespace {

// A name of 0 means no GL texture exists yet; version is that of the pixels last uploaded.
struct Uploaded {
    GLuint name = 0;
    int version = 0;
};

std::unordered_map<std::uint64_t, Uploaded>& Textures() {
    static std::unordered_map<std::uint64_t, Uploaded> t;
    return t;
}

std::unordered_map<std::uint64_t, GLuint>& Surfaces() {
    static std::unordered_map<std::uint64_t, GLuint> s;
    return s;
}

GLuint TextureFor(const SpriteTexture* texture) {
    if (!texture) texture = SpriteTexture::White().get();
    // The first lookup of an id creates an entry with name 0, which leads to the upload below. A
    // later version change reuses the name and replaces only the image.
    Uploaded& u = Textures()[texture->Id()];
    if (u.name && u.version == texture->Version()) return u.name;
    if (!u.name) glGenTextures(1, &u.name);
    glBindTexture(GL_TEXTURE_2D, u.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Pixels().data());
    u.version = texture->Version();
    return u.name;
}

void Draw(const FrameInfo& info) {
    // Texture names of an older GL context are gone with it (and may name other textures now).
    static std::uint64_t madeFor = 0;
    if (info.context != madeFor) {
        Textures().clear();
        Surfaces().clear();
        madeFor = info.context;
    }
    // Stands after the context check, so old names are dropped even in a frame without canvases.
    if (Canvas::All().empty()) return;
    static UIDrawList list;
    Canvas::LayoutAll();
    Canvas::DrawAll(list);
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const UIDrawCmd& cmd = list.commands[i];
        if (cmd.elemCount == 0) continue;
        // A command's vertices end where the next command's begin, and the last one's at the end
        // of the list. Offsets 0, 4 and 10 with 16 vertices give counts of 4, 6 and 6.
        std::uint32_t vtxEnd = i + 1 < list.commands.size() ? list.commands[i + 1].vtxOffset
                                                            : static_cast<std::uint32_t>(list.vertices.size());
        int vtxCount = static_cast<int>(vtxEnd - cmd.vtxOffset);
        dl->PushClipRect(ImVec2(cmd.clip.x, cmd.clip.y), ImVec2(cmd.clip.z, cmd.clip.w), true);
        // A command without a texture skips the surface lookup and gets the white texture from
        // TextureFor.
        auto surface = cmd.texture ? Surfaces().find(cmd.texture->Id()) : Surfaces().end();
        const bool flip = surface != Surfaces().end();
        const GLuint name = flip ? surface->second : TextureFor(cmd.texture);
        dl->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(name)));
        // The reserved counts must match the writes below exactly, as PrimWriteIdx and
        // PrimWriteVtx do not check bounds. Reserving may also restart the vertex index, so base
        // is read only afterwards.
        dl->PrimReserve(static_cast<int>(cmd.elemCount), vtxCount);
        // Indices are relative to the command's first vertex, as ImGui's are to its current base.
        ImDrawIdx base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
        for (std::uint32_t k = 0; k < cmd.elemCount; ++k)
            dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + list.indices[cmd.idxOffset + k]));
        for (int k = 0; k < vtxCount; ++k) {
            const UIVertex& v = list.vertices[cmd.vtxOffset + k];
            // A drawn surface has its rows bottom up.
            dl->PrimWriteVtx(ImVec2(v.pos.x, v.pos.y), ImVec2(v.uv.x, flip ? 1.0f - v.uv.y : v.uv.y), v.col);
        }
        dl->PopTextureID();
        dl->PopClipRect();
    }
}

ENGINE_REGISTER(FrameRenderers::Add(UIImGuiRenderer::Order, Draw));

}  // namespace

int UIImGuiRenderer::TextureCount() { return static_cast<int>(Textures().size()); }

void UIImGuiRenderer::ShowSurface(std::uint64_t textureId, unsigned glTexture) {
    // The GL texture stays the caller's; erasing the entry only sends Draw back to the uploaded
    // sprite.
    if (glTexture) Surfaces()[textureId] = glTexture;
    else Surfaces().erase(textureId);
}

}  // namespace Engine
