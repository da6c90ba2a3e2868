/*
 * Turns scene and template JSON into live object trees, and deep-copies trees that already exist.
 * Build and BuildTree each open a fresh reference table and recurse through BuildObject, which
 * attaches an object, records its path and id in the table, reads its components and then descends
 * into its children. Copy works on live objects instead, in two passes linked by old-to-new maps.
 * While fields are read, the current RefReadContext tells reference fields which table to use, so
 * it must be set around each ReadFields call.
 */
#include "engine/scene/SceneFile.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

#include <nlohmann/json.hpp>

namespace Engine {
namespace {

glm::vec3 ReadVec3(const Json& j, glm::vec3 fallback) {
    // One number fills all three axes, so "scale": 2 gives (2, 2, 2). An array of another length
    // yields the caller's fallback.
    if (j.is_number()) return glm::vec3(j.get<float>());
    if (j.is_array() && j.size() == 3) return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return fallback;
}

void ReadTransform(const Json& j, Transform& t) {
    if (!j.is_object()) return;
    if (j.contains("position")) t.SetLocalPosition(ReadVec3(j["position"], glm::vec3(0.0f)));
    if (j.contains("rotation")) {
        const Json& r = j["rotation"];
        // The file stores x, y, z, w but the glm::quat constructor takes w first, hence r[3]
        // leads. Other shapes are read as Euler degrees.
        if (r.is_array() && r.size() == 4)
            t.SetLocalRotation(glm::quat(r[3].get<float>(), r[0].get<float>(), r[1].get<float>(), r[2].get<float>()));
        else t.SetLocalEulerAngles(ReadVec3(r, glm::vec3(0.0f)));
    }
    if (j.contains("scale")) t.SetLocalScale(ReadVec3(j["scale"], glm::vec3(1.0f)));
}

// Installs a reference context and puts the previous one back on scope exit, also when reading a
// field throws, so no pointer to a dead stack context stays current.
struct ContextScope {
    RefReadContext* previous;
    explicit ContextScope(RefReadContext* c) : previous(RefReadContext::Current()) { RefReadContext::SetCurrent(c); }
    ~ContextScope() { RefReadContext::SetCurrent(previous); }
};

#ifdef ORB_DEVELOPER
constexpr bool kDeveloperBuild = true;
#else
constexpr bool kDeveloperBuild = false;
#endif

// An object, component or list entry marked "$developer": true exists only in developer builds.
bool DeveloperOnly(const Json& j) {
    if (!j.is_object()) return false;
    auto it = j.find("$developer");
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

bool Dropped(const Json& j) { return !kDeveloperBuild && DeveloperOnly(j); }

// Drops the list entries this build leaves out and the markers of those it keeps.
void PruneDeveloperEntries(Json& j) {
    if (j.is_array()) {
        for (auto it = j.begin(); it != j.end();) {
            if (Dropped(*it)) {
                // erase returns the element after the removed one, so advancing here as well would
                // skip an entry.
                it = j.erase(it);
                continue;
            }
            PruneDeveloperEntries(*it);
            ++it;
        }
    } else if (j.is_object()) {
        j.erase("$developer");
        for (auto& [key, value] : j.items()) PruneDeveloperEntries(value);
    }
}

// Separates a component's own data from its "$" markers. The result is a pruned copy, used both
// for reading the fields and as the source data that Copy starts from later. Only list entries are
// dropped inside it; an object held directly as a member value just loses its marker.
Json FieldsOf(const Json& component) {
    Json fields = Json::object();
    for (auto it = component.begin(); it != component.end(); ++it)
        if (it.key() != "$type" && it.key() != "$enabled" && it.key() != "$developer") fields[it.key()] = it.value();
    PruneDeveloperEntries(fields);
    return fields;
}

}  // namespace

bool SceneFile::KeepsDeveloperEntries() { return kDeveloperBuild; }

// Builds one object and its subtree, parents before children. Returns null for an entry that is
// not an object, is left out of this build or names a template that fails to load; callers carry
// on with the next entry. The table is shared by the whole file and fills up as the recursion
// proceeds.
GameObject* SceneFile::BuildObject(const Json& j, Scene& scene, GameObject* parent, const std::shared_ptr<RefTable>& table,
                                   const std::string& parentPath) {
    Runtime& rt = scene.runtime();
    if (!j.is_object()) {
        Log::Error("A scene object must be a JSON object");
        return nullptr;
    }
    if (Dropped(j)) return nullptr;
    if (j.contains("$template")) {
        // A nested template: its own file and reference table, with this entry's overrides.
        auto path = j["$template"].get<std::string>();
        auto t = Template::Load(path);
        if (!t) {
            Log::Error("No template {}", path);
            return nullptr;
        }
        // A copy, because the loaded template is cached and shared by later builds; overrides
        // written into it would show up in them.
        Json data = t->Data();
        // Each key is replaced whole, not merged: an entry whose transform gives only a position
        // discards the template's rotation and scale.
        for (const char* key : {"active", "transform"})
            if (j.contains(key)) data[key] = j[key];
        // The template's own references start at its own root name, so the new name comes after;
        // a path the template does not hold is looked up in the file that placed it.
        auto inner = std::make_shared<RefTable>();
        inner->fallback = table;
        GameObject* o = BuildObject(data, scene, parent, inner, "");
        if (o && j.contains("name") && j["name"].is_string()) o->SetName(j["name"].get<std::string>());
        if (o) {
            std::string p = parentPath.empty() ? o->Name() : parentPath + "/" + o->Name();
            // emplace keeps the first entry for a key, so when siblings share a name the path
            // leads to the one built earliest.
            table->objects.emplace(p, o);
            if (j.contains("id")) table->objects.emplace("#" + j["id"].get<std::string>(), o);
            // The file's references may also lead into the template ("UI/Panel/Window/Close").
            std::function<void(GameObject&, const std::string&)> inner = [&](GameObject& node, const std::string& at) {
                for (GameObject* child : node.Children()) {
                    std::string childPath = at + "/" + child->Name();
                    table->objects.emplace(childPath, child);
                    inner(*child, childPath);
                }
            };
            inner(*o, p);
        }
        return o;
    }
    auto owned = std::make_unique<GameObject>(rt, j.value("name", std::string("GameObject")));
    GameObject* o = owned.get();
    // Set before Attach, so the runtime receives the object with its own active flag already in
    // place.
    o->_activeSelf = j.value("active", true);
    rt.Attach(std::move(owned), parent, scene);
    std::string path = parentPath.empty() ? o->Name() : parentPath + "/" + o->Name();
    table->objects.emplace(path, o);
    if (j.contains("id") && j["id"].is_string()) table->objects.emplace("#" + j["id"].get<std::string>(), o);
    if (j.contains("transform")) ReadTransform(j["transform"], o->transform());

    if (j.contains("components")) {
        // References read here may name objects further down the file that are not in the table
        // yet. Each component therefore keeps the shared table in _refs, which goes on filling
        // after this loop.
        RefReadContext ctx{table};
        ContextScope scope(&ctx);
        for (const Json& cj : j["components"]) {
            if (Dropped(cj)) continue;
            std::string type = cj.value("$type", std::string());
            auto created = TypeRegistry::Instance().Create(type);
            // The registry can create types that are not components. Ownership leaves created only
            // once the cast has succeeded, so a rejected instance is still freed by it.
            auto* comp = dynamic_cast<Component*>(created.get());
            if (!comp) {
                Log::Error("Object {}: {} is not a component type", path, type.empty() ? "(no $type)" : type);
                continue;
            }
            created.release();
            std::unique_ptr<Component> c(comp);
            Json fields = FieldsOf(cj);
            TypeRegistry::Instance().ReadFields(*c, fields);
            c->_enabled = cj.value("$enabled", true);
            // Kept so that Copy can start from the file's values, including fields that
            // WriteFields does not return.
            c->_source = std::make_shared<const Json>(std::move(fields));
            c->_refs = table;
            o->AddComponent(std::move(c));
        }
    }
    if (j.contains("children"))
        for (const Json& ch : j["children"]) BuildObject(ch, scene, o, table, path);
    return o;
}

std::vector<GameObject*> SceneFile::Build(const Json& file, Scene& scene) {
    std::vector<GameObject*> roots;
    // One table for the whole file lets a reference in one root's tree reach objects under another
    // root.
    auto table = std::make_shared<RefTable>();
    if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array()) {
        Log::Error("Scene {} has no \"objects\" list", scene.Name());
        return roots;
    }
    for (const Json& o : file["objects"])
        if (auto* r = BuildObject(o, scene, nullptr, table, "")) roots.push_back(r);
    return roots;
}

GameObject* SceneFile::BuildTree(const Json& object, Scene& scene, GameObject* parent) {
    // A new table per call keeps instances apart: two builds of the same template hold equal paths
    // that lead to different objects.
    auto table = std::make_shared<RefTable>();
    return BuildObject(object, scene, parent, table, "");
}

// Needs two passes because a component may refer to an object or component that comes later in the
// tree. Once the first pass has finished, both maps are complete and references can be redirected
// in whatever direction they point.
GameObject* SceneFile::Copy(const GameObject& original, Scene& scene, GameObject* parent) {
    Runtime& rt = scene.runtime();
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    std::vector<std::pair<const Component*, Component*>> pairs;

    // Pass 1: the objects and empty components.
    std::function<GameObject*(const GameObject&, GameObject*)> copyTree = [&](const GameObject& src, GameObject* under) {
        auto owned = std::make_unique<GameObject>(rt, src.Name());
        GameObject* o = owned.get();
        o->_activeSelf = src.ActiveSelf();
        rt.Attach(std::move(owned), under, scene);
        o->transform().SetLocalPosition(src.transform().LocalPosition());
        o->transform().SetLocalRotation(src.transform().LocalRotation());
        o->transform().SetLocalScale(src.transform().LocalScale());
        objects[&src] = o;
        for (auto& c : src.Components()) {
            // Without a concrete registered type there is no factory to make the new instance, so
            // the component is logged and skipped while the rest of the object is still copied.
            const TypeInfo* type = TypeRegistry::Instance().TypeOf(*c);
            if (!type || type->IsAbstract()) {
                Log::Error("Component {} on {} is not registered and is left out of the copy",
                           TypeRegistry::Instance().NameOf(*c), src.Name());
                continue;
            }
            auto created = type->factory();
            auto* comp = static_cast<Component*>(dynamic_cast<Component*>(created.get()));
            if (!comp) continue;
            created.release();
            comp->_gameObject = o;
            comp->_enabled = c->Enabled();
            // The component joins its object with default fields; the second pass fills them in.
            // Its owner is set first, so Register sees a component that already belongs to an
            // object.
            o->_components.emplace_back(comp);
            rt.Register(*comp);
            components[c.get()] = comp;
            pairs.emplace_back(c.get(), comp);
        }
        for (size_t i = 0; i < src.ChildCount(); ++i) copyTree(*src.Child(i), o);
        return o;
    };
    GameObject* root = copyTree(original, parent);

    // Pass 2: fields, from the source data overlaid with the current values. Refs that point
    // into the copied tree move to the copies.
    std::map<const RefTable*, std::shared_ptr<RefTable>> tables;
    for (auto& [src, dst] : pairs) {
        std::shared_ptr<RefTable> table;
        if (src->_refs) {
            // Components that shared a table share its copy too, so each source table is
            // translated once. Only keys whose target lies in the copied tree are entered. If
            // "Panel/Close" was copied and "Systems" was not, the new table holds the first, and
            // the second is left to the fallback, the original table.
            auto& t = tables[src->_refs.get()];
            if (!t) {
                t = std::make_shared<RefTable>();
                t->fallback = src->_refs;
                for (auto& [key, target] : src->_refs->objects)
                    if (auto* g = target.Get())
                        if (auto it = objects.find(g); it != objects.end()) t->objects.emplace(key, it->second);
            }
            table = t;
        }
        // Current values win over file values, and keys found only in the file survive: source
        // {"a": 1, "b": 2} with current {"a": 5} gives {"a": 5, "b": 2}.
        Json fields = src->_source && src->_source->is_object() ? *src->_source : Json::object();
        Json current = TypeRegistry::Instance().WriteFields(*src);
        if (current.is_object()) fields.update(current);
        RefReadContext ctx{table, &objects, &components};
        ContextScope scope(&ctx);
        TypeRegistry::Instance().ReadFields(*dst, fields);
        dst->_source = src->_source;
        dst->_refs = table;
    }
    return root;
}

}  // namespace Engine
