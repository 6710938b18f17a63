#pragma once
// The game's window and its GL context (SDL2). One window at a time: opening it attaches its context
// to the Renderer and sets Input's screen size; closing it detaches both.
//
// The context is desktop GL 3.3 core, or GLES 3.0 (first choice on Android, or when asked for), with
// the Renderer choosing its shaders' version line to match. A headless window uses SDL's offscreen
// video driver: a real GL context (Mesa's llvmpipe) without any display, for screenshots and tests.

#include <cstdint>
#include <string>

struct SDL_Window;

namespace fw {

struct WindowSettings {
    std::string title = "Fencewright";
    int32_t width = 540;   // window points; portrait, like the phones the game is made for
    int32_t height = 960;
    bool headless = false;
    bool resizable = true;
    bool vsync = true;     // where the driver offers it
    bool preferGles = false;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Returns false, with the reason logged, when no window with a usable GL context can be made.
    bool Open(const WindowSettings& settings);
    void Close();
    bool IsOpen() const { return _window != nullptr; }

    // Hands every pending event to Input (and follows resizes); false once the user asked to quit.
    bool PumpEvents();
    void SwapBuffers();
    void SetTitle(const std::string& title);

    // The drawable size in pixels.
    int32_t width() const { return _width; }
    int32_t height() const { return _height; }
    bool isGles() const { return _gles; }
    bool hasVsync() const { return _vsync; }

private:
    bool CreateWithContext(const WindowSettings& settings, bool gles);
    void UpdateSize();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int32_t _width = 0;
    int32_t _height = 0;
    bool _gles = false;
    bool _vsync = false;
};

}  // namespace fw
