#pragma once
// An OpenGL 3.3 core context on a hidden SDL window (the offscreen video driver unless
// another is set), for tests that draw. Tests skip when no context can be made.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

namespace RenderTest {

class GLTestContext {
public:
    GLTestContext(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("render test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) {
            error = SDL_GetError();
            return;
        }
        context = SDL_GL_CreateContext(window);
        if (!context) error = SDL_GetError();
        else SDL_GL_MakeCurrent(window, context);
    }
    ~GLTestContext() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    bool Ok() const { return context != nullptr; }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;
};

}  // namespace RenderTest
