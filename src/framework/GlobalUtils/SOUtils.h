#pragma once
// Names of the data assets of one type in a resource folder.
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Assets.h"

class SOUtils {
public:
    // Assets of type T in the folder named like T's short type name.
    template <class T>
    static std::vector<std::string> GetNames() {
        const auto* info = Engine::TypeRegistry::Instance().Of<T>();
        return info ? GetNames<T>(info->shortName) : std::vector<std::string>{};
    }

    // An asset's name is its file name without ".json"; sorted by path.
    template <class T>
    static std::vector<std::string> GetNames(std::string_view path) {
        std::vector<std::string> names;
        for (const auto& resource : Engine::Assets::List(path))
            if (std::dynamic_pointer_cast<T>(Engine::Assets::LoadObject(resource, true))) names.push_back(NameOf(resource));
        return names;
    }

private:
    static std::string NameOf(std::string_view resourcePath);
};
