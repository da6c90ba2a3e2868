#include "engine/render/MeshFilter.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

namespace Engine {

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) {
    t.Custom([](MeshFilter& f, const Json& j) {
        auto it = j.find("_mesh");
        if (it == j.end() || !it->is_string()) return;
        const auto path = it->get<std::string>();
        // Every filter naming the primitive shares one mesh, as loaded assets are shared, so
        // renderers of it can be drawn together.
        static const std::shared_ptr<Mesh> sphere = Mesh::Sphere();
        f._mesh = path == "Primitive/Sphere" ? sphere : Mesh::Load(path);
        if (!f._mesh) Log::Error("Mesh {} not found", path);
    });
}

}  // namespace Engine

ENGINE_TYPE(Engine::MeshFilter, "Engine.MeshFilter", Engine::Component);
