/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into InputEvents. Create works
 * in a fixed order: video, context attributes, window, context, function pointers, swap interval,
 * screen size. When a step fails it returns null with an error, and the destructor releases what
 * was already made. The drawable size goes into Screen at creation and on each size change, and
 * event positions are converted with the values stored there.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/GlFunctions.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

KeyCode KeyFromScancode(SDL_Scancode code) {
    // Letters run in the same order in both enums, so the offset carries over: SDL_SCANCODE_C is 2
    // past A and gives KeyCode::C.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    }
    // SDL puts 0 after 9 while KeyCode puts Alpha0 before Alpha1, so 0 is left to the switch
    // below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_GRAVE: return KeyCode::Backquote;
        case SDL_SCANCODE_LEFT: return KeyCode::Left;
        case SDL_SCANCODE_RIGHT: return KeyCode::Right;
        case SDL_SCANCODE_UP: return KeyCode::Up;
        case SDL_SCANCODE_DOWN: return KeyCode::Down;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        default: return KeyCode::None;
    }
}

// SDL numbers the middle button 2 and the right one 3, so they are remapped to InputEvent's order.
// Other buttons give -1 and are still reported with that id.
int MouseButtonIndex(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Must run before SDL_CreateWindow, because SDL picks the window's pixel format from these
// attributes.
void RequestContext(bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    // SDL's default pixel format is 3-3-2 bits: ask for 8 bits per channel.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string& error) {
    // Touches arrive as touches; SDL must not also turn them into mouse events (or the reverse).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Made only once SDL has started, because the destructor always quits these subsystems. From
    // here each early return cleans up through it.
    std::unique_ptr<Window> window(new Window());
    window->_gles = settings.gles;
    RequestContext(settings.gles);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    window->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (window->_window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (window->_context == nullptr) {
        error = std::string(settings.gles ? "cannot make an OpenGL ES 3.0 context: " : "cannot make an OpenGL 3.3 context: ") +
                SDL_GetError();
        return nullptr;
    }
    // SDL_GL_CreateContext has made the context current, which the lookup needs. The lambda
    // captures nothing, so it converts to the plain function pointer ProcLoader.
    if (!gl::LoadFunctions([](const char* name) { return SDL_GL_GetProcAddress(name); }, error)) {
        return nullptr;
    }
    // True only when vsync was asked for and the driver accepted it, so a refusal can be told from
    // success.
    window->_vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    // Switched off explicitly, since the driver's default interval may be on.
    if (!settings.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    window->UpdateScreenSize();
    Log::Info("Window {}x{} points, {}x{} pixels, {}", window->Size().x, window->Size().y, window->DrawableSize().x,
              window->DrawableSize().y, reinterpret_cast<const char*>(gl::GetString(GL_VERSION)));
    return window;
}

Window::~Window() {
    // The context goes before the window it draws into, and SDL's subsystems last; the null checks
    // cover a Create that stopped halfway.
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::Size() const {
    glm::ivec2 size;
    SDL_GetWindowSize(_window, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(_window);
}

void Window::UpdateScreenSize() {
    const glm::ivec2 points = Size();
    const glm::ivec2 pixels = DrawableSize();
    // 1080 pixels across 540 points gives 2; a width of 0 points falls back to 1 instead of
    // dividing by zero.
    Screen::SetSize(pixels.x, pixels.y, points.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(points.x) : 1.0f);
}

glm::vec2 Window::ToPixels(float x, float y) const {
    const float scale = Screen::PixelsPerPoint();
    // SDL counts points down from the top, Screen counts pixels up from the bottom. At scale 2 and
    // height 960, (10, 30) becomes (20, 900).
    return {x * scale, static_cast<float>(Screen::Height()) - y * scale};
}

void Window::PollEvents(std::vector<InputEvent>& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The hook sees every event first, quit and resize included; returning true keeps it from
        // being translated.
        if (_rawEventHook && _rawEventHook(&event)) {
            continue;
        }
        TranslateEvent(&event, events);
    }
}

void Window::TranslateEvent(const void* platformEvent, std::vector<InputEvent>& events) {
    // The caller must pass a real SDL_Event, since the void pointer removes any type check.
    const SDL_Event& event = *static_cast<const SDL_Event*>(platformEvent);
    InputEvent input;
    switch (event.type) {
        case SDL_QUIT: _quitRequested = true; return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                UpdateScreenSize();
            }
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so holding a key yields a single KeyDown.
            if (event.key.repeat != 0) {
                return;
            }
            input.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            // A key without a mapping is still reported, with KeyCode::None.
            input.key = KeyFromScancode(event.key.keysym.scancode);
            break;
        case SDL_MOUSEMOTION:
            input.type = InputEvent::Type::MouseMove;
            input.position = ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            input.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            input.id = MouseButtonIndex(event.button.button);
            input.position = ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            input.type = event.type == SDL_FINGERDOWN     ? InputEvent::Type::FingerDown
                         : event.type == SDL_FINGERMOTION ? InputEvent::Type::FingerMove
                                                          : InputEvent::Type::FingerUp;
            // SDL's finger ids are 64 bits wide; keeping the low 31 makes the id fit an int and
            // never negative.
            input.id = static_cast<int>(event.tfinger.fingerId & 0x7fffffff);
            // Finger coordinates are fractions of the window, y down.
            input.position = {event.tfinger.x * static_cast<float>(Screen::Width()),
                              (1.0f - event.tfinger.y) * static_cast<float>(Screen::Height())};
            break;
        default: return;
    }
    // Only key, mouse and finger cases break out to here; quit, window and unhandled events have
    // already returned.
    events.push_back(input);
}

}  // namespace engine
