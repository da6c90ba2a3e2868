/*
 * Draws a frame's passes from the lists and groups the batcher gathered. A pass picks a program,
 * sets the shared uniforms with Frame and, where a material is involved, its own with Apply, then
 * issues the draw and adds to the stats. Frame has to come before any pass-specific uniform,
 * because it selects the program and resets those uniforms to defaults. Opaque also notes the
 * batches that want rims, which Rims draws afterwards in the same frame. Buffers for lines and
 * instances are kept between frames and dropped when a frame does not use them.
 */
#include "engine/render/gl/GLPasses.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <initializer_list>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshOutline.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GLBatcher.h"
#include "engine/render/gl/GLCaches.h"
#include "engine/render/gl/GLCulling.h"
#include "engine/render/gl/GLPrograms.h"
#include "engine/scene/Transform.h"

namespace Engine::GL {

// Draws the groups in queue order, except for far-plane backgrounds, and then the renderers with a
// property block. With a queue of sky, A (writes depth) and B (does not), the order becomes A,
// sky, B.
void GLPasses::Opaque(Camera& camera, int width, int height, const View& view) {
    const auto& lists = _batcher.Drawables();
    // Draws one renderer from its own mesh copy with its world matrix. A material without a
    // program is skipped.
    auto drawSingle = [&](size_t i, const Material& m, const MaterialPropertyBlock* block) {
        Program* chosen = ProgramFor(m, false);
        if (!chosen) return;
        Program& p = *chosen;
        Frame(p, camera, _batcher.MatrixOf(i), width, height);
        Apply(p, m, block);
        Draw(_caches.MeshOf(lists.filters[i]->SharedMesh()));
    };
    // Rims reads these two lists in parallel, so they are cleared and filled together. They point
    // into the batcher and its groups and hold for this frame's grouping.
    _rimBatches.clear();
    _rimMaterials.clear();
    // Far-plane backgrounds (the sky) wait until the depth-writing groups after them are
    // drawn: the depth test then leaves out every pixel those cover. The picture is the
    // same, as nothing drawn between writes colour the depth buffer does not hold.
    std::vector<const Group*>& waiting = _farGroups;
    waiting.clear();
    auto drawGroup = [&](const Group& g) {
        const Material& material = *g.material;
        const bool depthOff = !material.DepthWrite();
        // The mask is GL state that outlives the draw, so each way out of this function puts it
        // back. Left off, later groups would write no depth.
        if (depthOff) glDepthMask(GL_FALSE);
        if (!g.batched) {
            drawSingle(g.lone, material, nullptr);
        } else {
            Batch& batch = _batcher.BatchOf(material);
            Program* chosen = ProgramFor(material, false);
            if (!chosen) {
                if (depthOff) glDepthMask(GL_TRUE);
                return;
            }
            Program& p = *chosen;
            // Batched vertices are already in world space, so the model matrix is the identity.
            Frame(p, camera, glm::mat4(1.0f), width, height);
            Apply(p, material, nullptr);
            // Culling has to use the same scale as the shader, otherwise members would be tested
            // where they are not drawn.
            const float shrink = material.Properties().HasFloat("_Shrink") ? material.GetFloat("_Shrink") : 1.0f;
            Ranges(batch, view, shrink, material.CullFarSide(), false, _counts, _offsets);
            DrawRanges(batch.gpu, _counts, _offsets);
            ++_stats->batches;
            _stats->batchedRenderers += int(batch.members.size());
            // Rims use the material's own rim shader, which has no place in a pass that draws with
            // replacement programs.
            if (g.rims && !Replacing()) {
                _rimBatches.push_back(&batch);
                _rimMaterials.push_back(&material);
            }
        }
        if (depthOff) glDepthMask(GL_TRUE);
    };
    auto drawWaiting = [&] {
        for (const Group* w : waiting) drawGroup(*w);
        // Cleared at once, so a background is not drawn twice when several groups without depth
        // writes follow.
        waiting.clear();
    };
    for (const Group& g : _batcher.Groups()) {
        const Material& material = *g.material;
        if (!material.DepthWrite()) {
            const Program* p = ProgramFor(material, false);
            if (p && p->farPlane) {
                waiting.push_back(&g);
                continue;
            }
            // It may show what lies under it: the backgrounds go first, as queued.
            drawWaiting();
        }
        drawGroup(g);
    }
    // Backgrounds with no later group to trigger them are still waiting here, which is the usual
    // case when the rest of the queue writes depth.
    drawWaiting();
    // The block is passed to Apply, where its values win over the material's.
    for (size_t i : _batcher.Singles()) drawSingle(i, *lists.meshes[i]->SharedMaterial(), &lists.meshes[i]->PropertyBlock());
}

namespace {

// Streams the instances into the buffer, growing it when they do not fit.
template <class T>
void Stream(GLuint buffer, const std::vector<T>& data, size_t& storage) {
    // The buffer stays bound to GL_ARRAY_BUFFER. Growing replaces the storage but not the name, so
    // vertex arrays that refer to the buffer need no rebuild. If 1000 bytes are needed, 1500 are
    // allocated, and later data up to that size reuses them.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t bytes = data.size() * sizeof(T);
    if (bytes > storage) {
        storage = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(storage), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data.data());
}

// Float attributes read once per instance, from the bound array buffer.
void InstanceAttributes(GLuint first, std::initializer_list<std::pair<GLint, size_t>> attributes, GLsizei stride) {
    GLuint index = first;
    for (const auto& [size, offset] : attributes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(index++, 1);
    }
}

}  // namespace

// Plans the mesh and sprite instances, then issues one draw per group. Meshes draw from a vertex
// array joining the mesh's buffers with the instance buffer; sprites need instance data alone, as
// their four corners come from the vertex number.
void GLPasses::Instances(Camera& camera, int width, int height) {
    const auto& lists = _batcher.Drawables();
    ++_instanceFrame;
    _plan.PlanMeshes(lists.meshes, lists.filters);
    _plan.PlanSprites(lists.instancedSprites, &camera);
    if (_plan.DrawCount() == 0) return;
    if (!_meshInstances) glGenBuffers(1, &_meshInstances);
    if (!_spriteInstances) glGenBuffers(1, &_spriteInstances);
    auto timed = [&](auto&& draw) {
        // Measures the CPU time spent issuing the call, not the time the GPU takes to draw.
        auto started = std::chrono::steady_clock::now();
        draw();
        _stats->drawMicros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
        ++_stats->drawCalls;
        ++_stats->instancedDraws;
    };
    for (const MeshInstanceGroup& g : _plan.MeshGroups()) {
        const Material& m = *g.material;
        Program* chosen = ProgramFor(m, true);
        if (!chosen) continue;
        Program& p = *chosen;
        GpuBuffers& mesh = _caches.MeshOf(g.mesh);
        if (!mesh.indexCount) continue;
        Stream(_meshInstances, g.instances, _meshInstanceBytes);
        InstancedVao& v = _instancedVaos[g.mesh.get()];
        // Marks the vertex array as used this frame; the sweep after the loop deletes those with
        // an older number.
        v.frame = _instanceFrame;
        // A vertex array remembers buffer names, not meshes. If the mesh copy now has other
        // buffers, the array would read the old ones, so it is set up again. An edit that keeps
        // the names needs nothing.
        if (!v.vao || v.vbo != mesh.vbo || v.ibo != mesh.ibo) {
            if (!v.vao) glGenVertexArrays(1, &v.vao);
            v.vbo = mesh.vbo;
            v.ibo = mesh.ibo;
            glBindVertexArray(v.vao);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
            // Reads the binding made just above. The instance buffer is bound afterwards, so the
            // attributes that follow take their data from there.
            MeshLayout();
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
            glBindBuffer(GL_ARRAY_BUFFER, _meshInstances);
            constexpr GLsizei stride = sizeof(MeshInstance);
            // The mesh layout takes attributes 0 to 4, so the instance data starts at 5. A 4x4
            // matrix needs four slots of 16 bytes each: 5 to 8 hold the model matrix, 9 the colour
            // and 10 the texture scale and offset.
            InstanceAttributes(5,
                               {{4, offsetof(MeshInstance, model)},
                                {4, offsetof(MeshInstance, model) + 16},
                                {4, offsetof(MeshInstance, model) + 32},
                                {4, offsetof(MeshInstance, model) + 48},
                                {4, offsetof(MeshInstance, color)},
                                {4, offsetof(MeshInstance, mainTexST)}},
                               stride);
        }
        // The model uniform is the identity because each instance brings its own matrix.
        Frame(p, camera, glm::mat4(1.0f), width, height);
        Apply(p, m, nullptr);
        // Has to follow Apply, which sets _MainTex from the material and would otherwise replace
        // the group's texture.
        if (g.mainTex) {
            // The group's texture, which a member's block may have set over the material.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, _caches.TextureOf(g.mainTex));
            glUniform1i(p.Loc("_MainTex"), 0);
        }
        if (!m.DepthWrite()) glDepthMask(GL_FALSE);
        glBindVertexArray(v.vao);
        timed([&] { glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(g.instances.size())); });
        if (!m.DepthWrite()) glDepthMask(GL_TRUE);
        _stats->instances += long(g.instances.size());
        // A mesh of 36 indices drawn 10 times counts as 12 * 10 = 120 triangles.
        _stats->triangles += long(mesh.indexCount / 3) * long(g.instances.size());
    }
    for (auto it = _instancedVaos.begin(); it != _instancedVaos.end();) {
        if (it->second.frame != _instanceFrame) {
            glDeleteVertexArrays(1, &it->second.vao);
            it = _instancedVaos.erase(it);
        } else {
            ++it;
        }
    }
    // Cut-out sprites have no replacement program.
    if (_plan.SpriteGroups().empty() || Replacing()) return;
    // Built once: the attributes refer to the buffer by name, which Stream keeps when it grows the
    // storage.
    if (!_spriteVao) {
        glGenVertexArrays(1, &_spriteVao);
        glBindVertexArray(_spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, _spriteInstances);
        InstanceAttributes(0,
                           {{3, offsetof(SpriteInstance, corner)},
                            {3, offsetof(SpriteInstance, right)},
                            {3, offsetof(SpriteInstance, up)},
                            {4, offsetof(SpriteInstance, uv)},
                            {4, offsetof(SpriteInstance, color)}},
                           sizeof(SpriteInstance));
    }
    glEnable(GL_BLEND);
    // Colour is mixed by source alpha. Alpha uses a source factor of one, so the target gathers
    // coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Program& p = *_programs.Find("Unlit/Sprite/Instanced");
    Frame(p, camera, glm::mat4(1.0f), width, height);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(p.Loc("_MainTex"), 0);
    glBindVertexArray(_spriteVao);
    for (const SpriteInstanceGroup& g : _plan.SpriteGroups()) {
        Stream(_spriteInstances, g.instances, _spriteInstanceBytes);
        glBindTexture(GL_TEXTURE_2D, _caches.SpriteTextureOf(g.texture));
        // Four strip vertices make the quad's two triangles without an index buffer, hence the
        // factor of 2 in the triangle count.
        timed([&] { glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(g.instances.size())); });
        _stats->instances += long(g.instances.size());
        _stats->triangles += 2L * long(g.instances.size());
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GLPasses::Rims(Camera& camera, int width, int height, const View& view) {
    // The material's line shader over its batch's open edges, lifted a little off the
    // surface, only the parts facing the camera.
    for (size_t i = 0; i < _rimBatches.size(); ++i) {
        const Material& m = *_rimMaterials[i];
        Program& p = *_programs.Find(m.RimShader());
        Frame(p, camera, glm::mat4(1.0f), width, height);
        Apply(p, m, nullptr);
        // Frame has just set the lift to 1, so this must come after it. Ranges gets the same
        // 1.0005 below, so culling tests the rims where they are drawn.
        glUniform1f(p.Loc("_Lift"), 1.0005f);
        Ranges(*_rimBatches[i], view, 1.0005f, true, true, _counts, _offsets);
        DrawRanges(_rimBatches[i]->rims, _counts, _offsets);
    }
}

// Keeps a built strip for each line and rebuilds it when the line's revision changes. Matrix,
// width and tint are uniforms, sent at draw time.
void GLPasses::Lines(Camera& camera, int width, int height) {
    auto& lv = _lineVertices;
    auto& li = _lineIndices;
    ++_lineFrame;
    _sortedLines.clear();
    for (LineRenderer* l : _batcher.Drawables().lines)
        if (l->IsActiveAndEnabled()) _sortedLines.push_back(l);
    _sortedLines = LineRenderer::DrawOrder(std::move(_sortedLines));
    Program* program = nullptr;
    GLint modelLoc = -1, widthLoc = -1, tintLoc = -1;
    // Matches the white that Frame gives _Tint, so a white first strip sends no tint. If that
    // default changes, this has to change with it.
    glm::vec4 lastTint(1.0f);
    for (LineRenderer* l : _sortedLines) {
        BuiltLine& built = _builtLines[l];
        built.frame = _lineFrame;
        // Built in the line's own space: moving, scaling or widening it sends nothing.
        if (!built.gpu.vao || built.revision != l->Revision()) {
            built.revision = l->Revision();
            lv.clear();
            li.clear();
            auto pts = l->StripPoints();
            if (pts.size() >= 2) {
                size_t last = pts.size() - 1;
                for (size_t k = 0; k < last; ++k) {
                    // Colours run by point number, not by length: with 5 points, the second
                    // segment goes from 0.25 to 0.5 whatever its length.
                    float t0 = float(k) / float(last), t1 = float(k + 1) / float(last);
                    AppendSegment(pts[k], pts[k + 1], l->ColorAt(t0), l->ColorAt(t1), lv, li);
                    if (k + 1 < last)
                        AppendCorner(pts[k + 1], pts[k + 1] - pts[k], pts[k + 2] - pts[k + 1], l->NumCornerVertices(), l->ColorAt(t1), lv, li);
                }
                // A loop bends again where it closes.
                if (l->Loop() && pts.size() > 3)
                    AppendCorner(pts[0], pts[0] - pts[last - 1], pts[1] - pts[0], l->NumCornerVertices(), l->ColorAt(0), lv, li);
            }
            Upload(built.gpu, lv, li, LineLayout);
            ++_stats->uploads;
        }
        // A strip with fewer than two points has no indices. It stays cached, so it is not rebuilt
        // until its revision changes.
        if (built.gpu.indexCount == 0) continue;
        // The pass's own uniforms once; per strip only what differs between strips.
        if (!program) {
            program = _programs.Find("Unlit/Line");
            Frame(*program, camera, glm::mat4(1.0f), width, height);
            modelLoc = program->Loc("_Model");
            widthLoc = program->Loc("_WidthWorld");
            tintLoc = program->Loc("_Tint");
        }
        glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(l->StripToWorld()));
        glUniform1f(widthLoc, l->Width());
        const Material* m = l->SharedMaterial().get();
        const glm::vec4 tint = m && m->Properties().HasColor("_Color") ? m->GetColor("_Color") : glm::vec4(1.0f);
        // Uniform values persist in the program between draws, so strips in a row with the same
        // tint send it once.
        if (tint != lastTint) glUniform4fv(tintLoc, 1, glm::value_ptr(tint)), lastTint = tint;
        Draw(built.gpu);
    }
    // Lines that were not drawn this frame lose their buffers. This covers destroyed renderers,
    // whose addresses may be reused, and disabled ones, which are built again when they return.
    for (auto it = _builtLines.begin(); it != _builtLines.end();) {
        if (it->second.frame != _lineFrame) {
            it->second.gpu.Free();
            it = _builtLines.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws the visible blended sprites from far to near. It sets neither blending nor depth state, so
// it draws with what is current when called.
void GLPasses::Sprites(Camera& camera, int width, int height) {
    _caches.SweepSpriteTextures();
    struct Item {
        SpriteRenderer* sprite;
        float depth;
    };
    std::vector<Item> items;
    // Depth is measured along the view direction rather than as distance from the eye, so sprites
    // in one plane facing the camera tie. The stable sort then keeps their list order from frame
    // to frame.
    const glm::vec3 eye = camera.transform().Position(), forward = camera.transform().Forward();
    for (SpriteRenderer* s : _batcher.Drawables().sprites)
        if (s->Visible()) items.push_back({s, glm::dot(s->transform().Position() - eye, forward)});
    if (items.empty()) return;
    // Far to near, so nearer sprites blend over farther ones.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    Program& p = *_programs.Find("Unlit/Sprite");
    Frame(p, camera, glm::mat4(1.0f), width, height);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(p.Loc("_MainTex"), 0);
    std::vector<SpriteVertex> v;
    std::vector<std::uint32_t> idx;
    // Neighbours in that order that share a texture are one draw.
    for (size_t i = 0; i < items.size();) {
        const auto& texture = items[i].sprite->GetSprite()->SharedTexture();
        v.clear();
        idx.clear();
        size_t j = i;
        // Joining stops at the first other texture, since jumping ahead would break the blending
        // order: textures A, A, B, A make three draws. An item's own texture has to match itself
        // here, or i would not advance.
        for (; j < items.size() && items[j].sprite->GetSprite()->Texture() == texture.get(); ++j) {
            auto q = items[j].sprite->WorldQuad(&camera);
            auto base = std::uint32_t(v.size());
            for (int k = 0; k < 4; ++k) v.push_back({q.corners[size_t(k)], q.uvs[size_t(k)], items[j].sprite->Color()});
            // The corners run around the quad, so 0-1-2 and 0-2-3 split it along one diagonal.
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        // One set of buffers serves every run. Upload gives it new storage each time, and draws
        // already issued keep the data they were issued with.
        Upload(_sprites, v, idx, SpriteLayout);
        glBindTexture(GL_TEXTURE_2D, _caches.SpriteTextureOf(texture));
        Draw(_sprites);
        i = j;
    }
}

// Draws one batch of camera-facing quads per active particle system, in list order. The quads are
// spread along the camera's right and up directions.
void GLPasses::Particles(Camera& camera, int width, int height) {
    const glm::vec3 right = camera.transform().Right(), up = camera.transform().Up();
    std::vector<ParticleQuad> quads;
    std::vector<SpriteVertex> v;
    std::vector<std::uint32_t> idx;
    bool framed = false;
    for (ParticleSystem* ps : _batcher.Drawables().particles) {
        if (!ps->IsActiveAndEnabled() || ps->Particles().empty()) continue;
        Program& p = *_programs.Find("Unlit/Sprite");
        // Nothing in the loop switches program or changes these uniforms, so the first system with
        // particles sets them for the rest.
        if (!framed) {
            Frame(p, camera, glm::mat4(1.0f), width, height);
            glActiveTexture(GL_TEXTURE0);
            glUniform1i(p.Loc("_MainTex"), 0);
            framed = true;
        }
        quads.clear();
        v.clear();
        idx.clear();
        ps->Quads(right, up, quads);
        static constexpr glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const ParticleQuad& q : quads) {
            auto base = std::uint32_t(v.size());
            for (int k = 0; k < 4; ++k) v.push_back({q.corners[size_t(k)], uvs[k], q.color});
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        Upload(_particles, v, idx, SpriteLayout);
        glBindTexture(GL_TEXTURE_2D, _caches.SpriteTextureOf(ps->DrawnTexture()));
        Draw(_particles);
    }
}

void GLPasses::Outlines(Camera& camera, int width, int height) {
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    // The stencil is written where a fragment passes both the stencil and the depth test. Together
    // with the NOTEQUAL test, each outline touches a pixel once, so overlapping segments of a
    // translucent outline do not darken where they cross.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    int stencilRef = 0;
    for (MeshOutline* o : _batcher.Drawables().outlines) {
        if (!o->IsActiveAndEnabled()) continue;
        auto* filter = o->GetComponent<MeshFilter>();
        if (!filter || !filter->SharedMesh()) continue;
        GpuBuffers& gpu = _caches.OutlineOf(*filter->SharedMesh(), o->Version());
        if (o->VisibleOnly()) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        Program& p = *_programs.Find("Unlit/Line");
        // The strip is in the mesh's own space, unlike a batch's rims, so the object's matrix is
        // needed. The width, tint and lift below replace defaults that this call has just set.
        Frame(p, camera, o->transform().LocalToWorldMatrix(), width, height);
        glUniform4fv(p.Loc("_Tint"), 1, glm::value_ptr(o->Color()));
        glUniform1f(p.Loc("_WidthPixels"), 1.0f);
        glUniform1f(p.Loc("_WidthWorld"), o->Width());
        glUniform1f(p.Loc("_MaxWidthPixels"), MeshOutline::MaxPixels);
        glUniform1f(p.Loc("_Lift"), 1.001f);
        // Each outline gets its own number, so it can draw over earlier ones. The test uses 8 bits
        // and 0 means cleared, which leaves 1 to 255: the 256th outline clears the buffer and
        // starts again at 1.
        if (++stencilRef > 255) {
            glClear(GL_STENCIL_BUFFER_BIT);
            stencilRef = 1;
        }
        glStencilFunc(GL_NOTEQUAL, stencilRef, 0xFF);
        Draw(gpu);
    }
    glDisable(GL_STENCIL_TEST);
}

void GLPasses::FullScreen(GLuint texture, const glm::vec4& tint) {
    Program& p = *_programs.Find("Hidden/FullScreen");
    glUseProgram(p.id);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(p.Loc("_MainTex"), 0);
    glUniform4fv(p.Loc("_Tint"), 1, glm::value_ptr(tint));
    // The draw reads no vertex attributes, yet a core profile still requires a bound vertex array,
    // so an empty one is used.
    glBindVertexArray(_caches.EmptyVao());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats->drawCalls;
    glBindVertexArray(0);
    // Turns the depth test on whatever its state was before the call.
    glEnable(GL_DEPTH_TEST);
}

// Runs one post effect over the bound target: the sheet's values, the three camera textures, then
// any other 2D sampler the program has, filled from the global textures. Blending is left off
// afterwards, while the depth test is turned on again.
void GLPasses::PostTriangle(Program& p, const PostEffectSheet& sheet, GLuint color, GLuint depth, GLuint normals) {
    glUseProgram(p.id);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    for (const auto& [name, v] : sheet.Floats()) glUniform1f(p.Loc(name), v);
    for (const auto& [name, v] : sheet.Colors()) glUniform4fv(p.Loc(name), 1, glm::value_ptr(v));
    for (const auto& [name, v] : sheet.Matrices()) glUniformMatrix4fv(p.Loc(name), 1, GL_FALSE, glm::value_ptr(v));
    int unit = 0;
    auto bind = [&](const char* name, GLuint texture) {
        GLint loc = p.Loc(name);
        // A sampler the program does not use takes no unit. Without _CameraDepthTexture, the
        // colour goes to unit 0 and the normals to unit 1.
        if (loc < 0) return;
        glActiveTexture(GL_TEXTURE0 + unit);
        // A texture of 0 is replaced by white, so the sampler still reads a complete texture.
        glBindTexture(GL_TEXTURE_2D, texture ? texture : _caches.TextureOf(nullptr));
        glUniform1i(loc, unit++);
    };
    bind("_MainTex", color);
    bind("_CameraDepthTexture", depth);
    bind("_CameraNormalsTexture", normals);
    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, GLuint(i), sizeof name, nullptr, &size, &type, name);
        if (type != GL_SAMPLER_2D) continue;
        const std::string n = name;
        // These were bound above; going through the global lookup would replace them.
        if (n == "_MainTex" || n == "_CameraDepthTexture" || n == "_CameraNormalsTexture") continue;
        bind(name, GlobalTexture(n));
    }
    glBindVertexArray(_caches.EmptyVao());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats->drawCalls;
    glBindVertexArray(0);
    // Returns to unit 0, since binding a texture affects whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
}

// A replacement pass overrides the material's shader altogether. The result can be null, and the
// callers then skip the draw.
Program* GLPasses::ProgramFor(const Material& m, bool instanced) {
    if (Replacing()) return _programs.Replacement(_replacement, _replacementTag, m.Shader(), instanced);
    // Instanced shaders without a program of their own draw in plain colour.
    if (instanced) return _programs.Find(_programs.Has(m.Shader()) ? m.Shader() : std::string("Lit/Color/Instanced"));
    return _programs.Find(m.Shader());
}

GLuint GLPasses::GlobalTexture(const std::string& name) const {
    RenderTarget* surface = ShaderGlobals::Texture(name);
    // Gives 0 when no global has that name, or when its target was never bound and so has no
    // colour texture yet.
    return surface ? _caches.TargetColor(*surface) : 0;
}

// Needs the GL context to be current. Everything is cleared or zeroed, so the passes create their
// objects again if they run later.
void GLPasses::Release() {
    for (auto& [line, built] : _builtLines) built.gpu.Free();
    _builtLines.clear();
    _sprites.Free();
    _particles.Free();
    for (auto& [mesh, v] : _instancedVaos) glDeleteVertexArrays(1, &v.vao);
    _instancedVaos.clear();
    if (_spriteVao) glDeleteVertexArrays(1, &_spriteVao);
    if (_meshInstances) glDeleteBuffers(1, &_meshInstances);
    if (_spriteInstances) glDeleteBuffers(1, &_spriteInstances);
    _spriteVao = _meshInstances = _spriteInstances = 0;
    // The sizes must be reset together with the buffers. Otherwise Stream would take a new, empty
    // buffer for one with enough room and write into storage that does not exist.
    _meshInstanceBytes = _spriteInstanceBytes = 0;
    _rimBatches.clear();
    _rimMaterials.clear();
}

void GLPasses::Frame(Program& p, const Camera& camera, const glm::mat4& model, int width, int height) {
    // Uniform calls act on the current program, so this comes first. Names the program lacks are
    // expected to give location -1, which GL ignores.
    glUseProgram(p.id);
    glm::mat4 vp = camera.ViewProjectionMatrix();
    glUniformMatrix4fv(p.Loc("_ViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniformMatrix4fv(p.Loc("_Model"), 1, GL_FALSE, glm::value_ptr(model));
    glm::mat4 view = camera.ViewMatrix();
    glUniformMatrix4fv(p.Loc("_View"), 1, GL_FALSE, glm::value_ptr(view));
    glUniform1f(p.Loc("_FarClip"), camera.FarClipPlane());
    glm::vec3 cam = camera.transform().Position();
    glUniform3fv(p.Loc("_CameraPos"), 1, glm::value_ptr(cam));
    glUniform2f(p.Loc("_Viewport"), float(width), float(height));
    glUniform1f(p.Loc("_Proj11"), camera.ProjectionMatrix()[1][1]);
    // Uniforms keep their values in the program between draws. Resetting the line settings here
    // stops one pass's lift, width or tint from reaching the next user of the same program.
    glUniform1f(p.Loc("_Lift"), 1.0f);
    glUniform1f(p.Loc("_WidthPixels"), 0.0f);
    glUniform1f(p.Loc("_WidthWorld"), 0.0f);
    // Large enough to act as no limit on the width in pixels.
    glUniform1f(p.Loc("_MaxWidthPixels"), 1e6f);
    glUniform4f(p.Loc("_Tint"), 1.0f, 1.0f, 1.0f, 1.0f);
}

// Fills the program's material uniforms, looking in the property block first, then the material,
// then the shader's fallback. If the block sets a float to 2 and the material to 5, 2 is sent;
// without either, the fallback is. Frame must have made the program current.
void GLPasses::Apply(Program& p, const Material& m, const MaterialPropertyBlock* block) {
    using K = GLShaders::Uniform::Kind;
    const MaterialPropertyBlock& own = m.Properties();
    int unit = 0;
    for (const auto& [u, loc] : p.materialUniforms) {
        if (loc < 0) continue;
        const std::string& name = u->name;
        switch (u->kind) {
        case K::Float: {
            float v = block && block->HasFloat(name) ? block->GetFloat(name) : own.HasFloat(name) ? own.GetFloat(name) : u->fallback.x;
            glUniform1f(loc, v);
            break;
        }
        case K::Vector: {
            glm::vec3 v = block && block->HasVector(name) ? block->GetVector(name)
                          : own.HasVector(name)           ? own.GetVector(name)
                                                          : glm::vec3(u->fallback);
            glUniform3fv(loc, 1, glm::value_ptr(v));
            break;
        }
        case K::Color: {
            glm::vec4 v = block && block->HasColor(name) ? block->GetColor(name) : own.HasColor(name) ? own.GetColor(name) : u->fallback;
            glUniform4fv(loc, 1, glm::value_ptr(v));
            break;
        }
        case K::Texture: {
            // A block that holds the name wins even if its texture is null; the search then goes
            // on to the global texture and not to the material's.
            auto tex = block && block->HasTexture(name) ? block->GetTexture(name) : own.GetTexture(name);
            GLuint global = tex ? 0 : GlobalTexture(name);
            glActiveTexture(GL_TEXTURE0 + unit);
            // TextureOf binds on the active unit while it updates a copy, which is why the unit is
            // selected first. With neither a texture nor a global, it gives white.
            glBindTexture(GL_TEXTURE_2D, global ? global : _caches.TextureOf(tex));
            glUniform1i(loc, unit++);
            break;
        }
        }
    }
}

void GLPasses::Draw(GpuBuffers& b, GLenum mode) {
    // Empty buffers count as no draw call, so callers need not check for them.
    if (!b.indexCount) return;
    glBindVertexArray(b.vao);
    auto started = std::chrono::steady_clock::now();
    glDrawElements(mode, b.indexCount, GL_UNSIGNED_INT, nullptr);
    _stats->drawMicros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
    ++_stats->drawCalls;
    _stats->triangles += b.indexCount / 3;
}

void GLPasses::DrawRanges(GpuBuffers& b, const std::vector<GLsizei>& counts, const std::vector<const void*>& offsets) {
    // Happens when culling removed every member of the batch.
    if (counts.empty()) return;
    glBindVertexArray(b.vao);
    auto started = std::chrono::steady_clock::now();
    // Both ways draw the same triangles but count differently: three ranges are one draw call with
    // multi-draw and three without.
    if (_multiDraw) {
        glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(), GLsizei(counts.size()));
        ++_stats->drawCalls;
    } else {
        // OpenGL ES 3.0 has no multi-draw: one call per range.
        for (size_t i = 0; i < counts.size(); ++i) glDrawElements(GL_TRIANGLES, counts[i], GL_UNSIGNED_INT, offsets[i]);
        _stats->drawCalls += int(counts.size());
    }
    _stats->drawMicros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
    for (GLsizei c : counts) _stats->triangles += c / 3;
}

}  // namespace Engine::GL
