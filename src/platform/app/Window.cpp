/*
 * Opens an SDL window with a GL context, pumps its events and passes its size on to input. Open
 * closes what was open, starts SDL video, tries one kind of context and then the other, and
 * attaches the renderer last, since that needs the context. Close takes it all down in reverse.
 * Between calls the window and its context exist together or not at all, which is why Close tests
 * only the window.
 */
#include "platform/app/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

namespace fw {
namespace {

// SDL wants a runtime directory for its sockets and locks even when it shows nothing; a headless run
// on a build machine often has none.
void EnsureRuntimeDirectory() {
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fencewright-runtime-" + std::to_string(getpid()));
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, error);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
}

void RequestContext(bool gles) {
    // SDL keeps these attributes between windows, so the reset stops a failed first attempt from
    // affecting the second. They must be set before the window is created, as its pixel format
    // depends on them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& settings) {
    Close();
    // The driver choice must be in the environment before SDL video starts. The 1 overrides a
    // driver that is already set there.
    if (settings.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EnsureRuntimeDirectory();
    // The mouse and the fingers each count once: SDL must not make touches from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Window: SDL video does not start: {}", SDL_GetError());
        return false;
    }
#ifdef __ANDROID__
    const bool glesFirst = true;
#else
    const bool glesFirst = settings.preferGles;
#endif
    // The second call runs only if the first fails. Each failed attempt destroys its own window,
    // so only the video subsystem is left to shut down; Close would return early here without
    // doing so.
    if (!CreateWithContext(settings, glesFirst) && !CreateWithContext(settings, !glesFirst)) {
        Log::Error("Window: no GL 3.3 core or GLES 3.0 context: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // True only if SDL accepted the swap interval; a refusal does not make Open fail.
    _vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    UpdateSize();
    if (!Renderer::AttachContext()) {
        Close();
        return false;
    }
    return true;
}

bool Window::CreateWithContext(const WindowSettings& settings, bool gles) {
    RequestContext(gles);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.headless) flags |= SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!_window) return false;
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    _gles = gles;
    return true;
}

void Window::Close() {
    // Makes a repeated Close harmless, and keeps the quit below paired with the one successful
    // start of SDL video.
    if (!_window) return;
    // The renderer lets go first, while its context still exists; the context then goes before its
    // window.
    Renderer::DetachContext();
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    _context = nullptr;
    _window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::PumpEvents() {
    bool running = true;
    SDL_Event event;
    // A quit does not end the loop, so events queued behind it are still handled.
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) running = false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
        SdlInput::Translate(event);
    }
    return running;
}

void Window::SetTitle(const std::string& title) {
    if (_window) SDL_SetWindowTitle(_window, title.c_str());
}

void Window::SwapBuffers() {
    if (_window) SDL_GL_SwapWindow(_window);
}

void Window::UpdateSize() {
    int drawableWidth = 0, drawableHeight = 0, pointsWidth = 0, pointsHeight = 0;
    SDL_GL_GetDrawableSize(_window, &drawableWidth, &drawableHeight);
    SDL_GetWindowSize(_window, &pointsWidth, &pointsHeight);
    _width = drawableWidth;
    _height = drawableHeight;
    Input::SetScreenSize(_width, _height);
    // A drawable 2560 wide in a window of 1280 points gives 2 pixels per point; a width of 0
    // points falls back to 1 instead of dividing by zero.
    SdlInput::SetPixelsPerPoint(pointsWidth > 0 ? float(drawableWidth) / float(pointsWidth) : 1.0f);
}

}  // namespace fw
