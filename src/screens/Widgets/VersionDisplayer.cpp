/*
 * Joins the configurable prefix and the application's version with one space, once at start; an
 * object without a Label is left as it is.
 */
#include "screens/Widgets/VersionDisplayer.h"

#include "engine/app/Application.h"
#include "engine/core/TypeReflection.h"
#include "engine/ui/Label.h"

void VersionDisplayer::Start() {
    if (auto* label = GetComponent<Engine::Label>()) label->SetText(_versionText + " " + Engine::Application::Version());
}

void VersionDisplayer::Reflect(Engine::TypeBuilder<VersionDisplayer>& t) { t.Field("_versionText", &VersionDisplayer::_versionText); }

ENGINE_TYPE(VersionDisplayer, "VersionDisplayer", Engine::Component);
