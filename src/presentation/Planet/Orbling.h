#pragma once
// The scene parts of the orblings: the orbling root (a sphere object with the renderer that
// carries its flag) and the invisible touch shell tagged with its region key.
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/GlobalUtils/SphereObject.h"

class Orbling : public SphereObject {
public:
    void UpdateMaterial(std::shared_ptr<Engine::Material> material);

    static void Reflect(Engine::TypeBuilder<Orbling>& t);

private:
    Engine::Ref<Engine::MeshRenderer> _renderer;
};

class OrblingShell : public Engine::Component {
public:
    std::string REGION_KEY;

    static void Reflect(Engine::TypeBuilder<OrblingShell>& t);
};
