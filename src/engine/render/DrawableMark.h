#pragma once
// The drawable counter lives with the scene, so drawables outside render share it.
#include "engine/scene/DrawableMark.h"
