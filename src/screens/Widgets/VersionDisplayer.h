#pragma once
// Writes "_versionText version" (the application's version) into the Label on its object
// when it starts.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"

class VersionDisplayer : public Engine::Component {
public:
    void Start() override;

    static void Reflect(Engine::TypeBuilder<VersionDisplayer>& t);

private:
    std::string _versionText = "VERSION";
};
