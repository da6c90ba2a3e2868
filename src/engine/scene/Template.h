#pragma once
// Templates (prefabs): one object tree as JSON under assets/, in the object format of scene
// files (see SceneFile.h). Instantiated by Runtime::Instantiate, always as a fresh build.
//   Template::Load("Templates/Orbling") -> shared_ptr<const Template> (cached; null when missing)
//   TemplateRef: a component field naming a template: "Templates/Orbling" or
//                {"$template": "Templates/Orbling"}; Get() loads it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace Engine {

class Template {
public:
    Template(Json data, std::string path = {});

    static std::shared_ptr<const Template> Load(std::string_view resourcePath);
    static void ClearCache();

    const Json& Data() const { return *_data; }
    const std::string& Path() const { return _path; }

private:
    std::shared_ptr<const Json> _data;
    std::string _path;
};

struct TemplateRef {
    std::string path;

    std::shared_ptr<const Template> Get() const { return path.empty() ? nullptr : Template::Load(path); }
    explicit operator bool() const { return !path.empty(); }
};

void to_json(Json& j, const TemplateRef& r);
void from_json(const Json& j, TemplateRef& r);

}  // namespace Engine
