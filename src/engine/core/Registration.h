#pragma once
// Work a file does at static initialisation, such as adding a frame renderer:
//   ENGINE_REGISTER(FrameRenderers::Add(-100, Draw));
// ENGINE_TYPE (engine/core/TypeReflection.h) registers types the same way. Each library's
// registration object (made by cmake/Registrations.cmake) refers to every file that uses
// either, so every program linking the library keeps them without the whole archive.
#define ENGINE_CAT2(a, b) a##b
#define ENGINE_CAT(a, b) ENGINE_CAT2(a, b)
#define ENGINE_REGISTER(...) \
    [[maybe_unused]] static const auto ENGINE_CAT(engine_registration_, __COUNTER__) = (__VA_ARGS__)

// The build names each library file (ORB_UNIT); the registration object refers to this.
#ifdef ORB_UNIT
extern "C" const char ENGINE_CAT(orb_unit_, ORB_UNIT) = 0;
#endif
