#pragma once
// Scene and template files (JSON under assets/). A scene file:
//   { "name": "Game",
//     "objects": [ <object>, ... ] }
// An object:
//   { "name": "Systems", "active": true, "id": "systems",            (active, id optional)
//     "transform": { "position": [x,y,z], "rotation": [x,y,z] (Euler degrees) or [x,y,z,w],
//                    "scale": [x,y,z] or s },                         (optional)
//     "components": [ { "$type": "Full.Type.Name", "$enabled": true, "<field>": <value>, ... } ],
//     "children": [ <object>, ... ] }
// A child may also be { "$template": "Templates/X", "name": ..., "active": ..., "transform": ... }:
// the template is built there, the given members override its root's.
// Components are created through the type registry and their fields read with it; Ref<T>
// fields ({"$ref": "Systems/UI"} or {"$ref": "#id"}) resolve against the objects of the
// same file (a template's paths start at its root's name; the file's own paths reach into a
// nested template's objects too).
// Build order is file order, depth first; the runtime wakes the objects in the same order
// after the whole file is built.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"

namespace Engine {

class GameObject;
class Scene;

class SceneFile {
public:
    // Builds every object of a scene file into the scene, not yet woken. Returns the roots.
    static std::vector<GameObject*> Build(const Json& file, Scene& scene);
    // Builds one object tree (a template's data) under parent, or as a root of the scene.
    static GameObject* BuildTree(const Json& object, Scene& scene, GameObject* parent);
    // Whether objects, components and list entries marked "$developer": true are built (developer
    // builds) or left out.
    static bool KeepsDeveloperEntries();
    // Deep copy of an object tree, not yet woken.
    static GameObject* Copy(const GameObject& original, Scene& scene, GameObject* parent);

private:
    static GameObject* BuildObject(const Json& object, Scene& scene, GameObject* parent,
                                   const std::shared_ptr<RefTable>& table, const std::string& parentPath);
};

}  // namespace Engine
