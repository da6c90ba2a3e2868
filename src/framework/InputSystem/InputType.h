#pragma once

// How a finished press is classified.
enum class InputType { Drag = 0, Direct = 1, Multi = 2 };
