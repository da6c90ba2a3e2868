#include "framework/GlobalUtils/DictionaryObject.h"

ENGINE_TYPE(DictionaryObject, "DictionaryObject", Engine::Component);
