/*
 * Registers the component type and exposes its pool key as a reflected field.
 */
#include "framework/GlobalUtils/DictionaryObject.h"

#include "engine/core/TypeReflection.h"

void DictionaryObject::Reflect(Engine::TypeBuilder<DictionaryObject>& t) { t.Field("Key", &DictionaryObject::Key); }

ENGINE_TYPE(DictionaryObject, "DictionaryObject", Engine::Component);
