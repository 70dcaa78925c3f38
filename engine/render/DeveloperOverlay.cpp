/*
 * Runs the ImGui panel over the game: it shares out platform events, shows frame figures and
 * buttons, and edits the scene's reflected fields in place. Create starts ImGui and its two
 * backends, then hooks the window, so TakeEvent sees events before the game does. Draw builds the
 * panel and stores its rectangle, which Covers uses to place later mouse events. Buttons live in
 * static state: OfferAction adds one, Draw marks it pressed and TakeAction clears the mark. The
 * window must outlive the overlay, whose destructor removes the hook.
 */
#include "engine/render/DeveloperOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Declared early because the two functions call each other: a record's fields are values that may
// be records again.
void DrawFieldValue(const Field& field, void* owner);

// `value` points at the field's own storage, so the edit widgets write to it directly and no
// setter runs. Dragging a camera's fieldOfView to 200 stores 200, and the camera then projects
// with its default of 60.
void DrawValue(std::string_view name, const FieldType& type, void* value) {
    // The address tells apart fields that share a label.
    ImGui::PushID(value);
    // ImGui takes null-terminated text, which a string_view does not promise.
    const std::string label(name);
    switch (type.kind) {
        case FieldKind::Bool: ImGui::Checkbox(label.c_str(), static_cast<bool*>(value)); break;
        case FieldKind::Int:
            // DragInt writes a whole int, so integers of another width are shown as text; the same
            // goes for doubles below, as DragFloat writes a float.
            if (type.integerBytes == 4) {
                ImGui::DragInt(label.c_str(), static_cast<int*>(value));
            } else {
                ImGui::Text("%s: (integer)", label.c_str());
            }
            break;
        case FieldKind::Float:
            if (type.isDouble) {
                ImGui::Text("%s: %g", label.c_str(), *static_cast<double*>(value));
            } else {
                ImGui::DragFloat(label.c_str(), static_cast<float*>(value), 0.01f);
            }
            break;
        case FieldKind::String: ImGui::Text("%s: \"%s\"", label.c_str(), static_cast<std::string*>(value)->c_str()); break;
        case FieldKind::Vector2: ImGui::DragFloat2(label.c_str(), static_cast<float*>(value), 0.01f); break;
        case FieldKind::Vector3: ImGui::DragFloat3(label.c_str(), static_cast<float*>(value), 0.01f); break;
        case FieldKind::Vector4: ImGui::DragFloat4(label.c_str(), static_cast<float*>(value), 0.01f); break;
        case FieldKind::Color: ImGui::ColorEdit4(label.c_str(), static_cast<float*>(value)); break;
        case FieldKind::Enum: {
            const int64_t number = type.getEnum(value);
            std::string_view shown = "?";
            for (const EnumEntry& entry : type.enumEntries) {
                // No early exit: when several entries share the number, the last one's name is
                // shown. With no match the "?" stays.
                shown = entry.value == number ? entry.name : shown;
            }
            ImGui::Text("%s: %.*s", label.c_str(), static_cast<int>(shown.size()), shown.data());
            break;
        }
        case FieldKind::List:
            // The label alone is the node's ID and the count is just shown text, so the node stays
            // open when the list changes size.
            if (ImGui::TreeNode(label.c_str(), "%s [%zu]", label.c_str(), type.listSize(value))) {
                for (size_t index = 0; index < type.listSize(value); ++index) {
                    DrawValue(std::to_string(index), *type.element, type.listAt(value, index));
                }
                ImGui::TreePop();
            }
            break;
        case FieldKind::Record:
            if (ImGui::TreeNode(label.c_str())) {
                for (const Field& field : type.record->fields) {
                    DrawFieldValue(field, value);
                }
                ImGui::TreePop();
            }
            break;
        case FieldKind::ObjectRef: {
            const Object* object = type.getRef(value);
            // Casting a null pointer gives null, so an empty reference falls through to "(none)".
            // A component is shown by the name of the object it sits on.
            const auto* gameObject = dynamic_cast<const GameObject*>(object);
            const auto* component = dynamic_cast<const Component*>(object);
            const char* shown = gameObject != nullptr  ? gameObject->Name().c_str()
                                : component != nullptr ? component->GetGameObject().Name().c_str()
                                : object != nullptr    ? "(object)"
                                                       : "(none)";
            ImGui::Text("%s: %s", label.c_str(), shown);
            break;
        }
        default: ImGui::Text("%s: (%.*s)", label.c_str(), static_cast<int>(type.name.size()), type.name.data()); break;
    }
    ImGui::PopID();
}

void DrawFieldValue(const Field& field, void* owner) {
    DrawValue(field.name, *field.type, field.Address(owner));
}

// Walks the hierarchy depth first. Components and children are visited only while their node is
// open, so closed branches cost little.
void DrawObject(GameObject& object) {
    ImGui::PushID(&object);
    const ImGuiTreeNodeFlags flags = object.ActiveInHierarchy() ? 0 : ImGuiTreeNodeFlags_None;
    // The ID is the fixed "object", made distinct by the pushed address, so renaming or
    // deactivating an object does not fold its node.
    if (ImGui::TreeNodeEx("object", flags, "%s%s", object.Name().c_str(), object.ActiveInHierarchy() ? "" : " (inactive)")) {
        Transform& transform = object.GetTransform();
        glm::vec3 position = transform.LocalPosition();
        // The position is edited as a copy and written through the setter only on a change, unlike
        // the reflected fields below.
        if (ImGui::DragFloat3("position", glm::value_ptr(position), 0.01f)) {
            transform.SetLocalPosition(position);
        }
        for (size_t index = 0; index < object.ComponentCount(); ++index) {
            Component& component = object.GetComponentAt(index);
            const ComponentType& type = component.Type();
            if (type.fields.empty()) {
                ImGui::BulletText("%.*s", static_cast<int>(type.name.size()), type.name.data());
                continue;
            }
            // The component's address is the ID, which keeps two components of one type on the
            // same object apart.
            if (ImGui::TreeNode(&component, "%.*s", static_cast<int>(type.name.size()), type.name.data())) {
                for (const Field& field : type.fields) {
                    DrawFieldValue(field, type.FieldOwner(component));
                }
                ImGui::TreePop();
            }
        }
        for (size_t child = 0; child < transform.ChildCount(); ++child) {
            DrawObject(transform.GetChild(child).GetGameObject());
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DrawScene(const char* title, Scene& scene) {
    // A collapsing header pushes nothing on ImGui's ID stack, so it has no matching pop.
    if (ImGui::CollapsingHeader(title, ImGuiTreeNodeFlags_DefaultOpen)) {
        for (size_t index = 0; index < scene.RootCount(); ++index) {
            DrawObject(scene.GetRoot(index));
        }
    }
}

}  // namespace

std::unique_ptr<DeveloperOverlay> DeveloperOverlay::Create(Window& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Without an ini file the panel's layout is not saved, and each run starts from the position
    // and size set in Draw.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    auto* sdlWindow = static_cast<SDL_Window*>(window.NativeWindow());
    // The steps depend on one another, so a failure undoes those already done, newest first.
    if (!ImGui_ImplSDL2_InitForOpenGL(sdlWindow, window.NativeContext())) {
        ImGui::DestroyContext();
        return nullptr;
    }
    // The GLSL version has to suit the context the window made: ES 3.0 or desktop 3.3 core.
    if (!ImGui_ImplOpenGL3_Init(window.IsGles() ? "#version 300 es" : "#version 330 core")) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return nullptr;
    }
    std::unique_ptr<DeveloperOverlay> overlay(new DeveloperOverlay(window));
    DeveloperOverlay* self = overlay.get();
    // The hook holds a plain pointer. It stays valid when the unique_ptr is moved, and the
    // destructor clears the hook before the object goes.
    window.SetRawEventHook([self](const void* platformEvent) { return self->TakeEvent(platformEvent); });
    return overlay;
}

bool DeveloperOverlay::TakeEvent(const void* platformEvent) {
    const auto& event = *static_cast<const SDL_Event*>(platformEvent);
    // Held keys repeat their key-down; ignoring repeats gives one toggle per press. Scancodes name
    // the key's place, whatever the keyboard layout.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
        (event.key.keysym.scancode == SDL_SCANCODE_F1 || event.key.keysym.scancode == SDL_SCANCODE_GRAVE)) {
        Toggle();
        return true;
    }
    // Mouse events are shared by the press router even while hidden, so that a release finds the
    // receiver of its press.
    bool taken = false;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            taken = _presses.Press(event.button.button, Covers(event.button.x, event.button.y)) == PressRouter::Receiver::Layer;
            break;
        case SDL_MOUSEBUTTONUP: taken = _presses.Release(event.button.button) == PressRouter::Receiver::Layer; break;
        case SDL_MOUSEMOTION:
            taken = _presses.Move(Covers(event.motion.x, event.motion.y)) == PressRouter::Receiver::Layer;
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            // The wheel follows the pointer's present place and does not go through the press
            // router.
            taken = Covers(x, y);
            break;
        }
        default: {
            if (!_visible) {
                return false;
            }
            ImGui_ImplSDL2_ProcessEvent(&event);
            const bool keyboard = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
            // ImGui works this flag out when a frame begins, so it reflects the last drawn frame.
            // Other events handled here reach both ImGui and the game.
            return keyboard && ImGui::GetIO().WantCaptureKeyboard;
        }
    }
    // The overlay sees every move (for its hover) but only its own presses and releases.
    const bool button = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
    if (_visible && (taken || !button)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
    }
    return taken;
}

// The right and bottom edges are outside: a panel at x 8 with width 360 covers 8 to 367. After
// hiding and showing again, the old rectangle counts until the next Draw.
bool DeveloperOverlay::Covers(int x, int y) const {
    const glm::vec2 point(static_cast<float>(x), static_cast<float>(y));
    return _visible && _drawn && point.x >= _areaMin.x && point.y >= _areaMin.y && point.x < _areaMax.x &&
           point.y < _areaMax.y;
}

DeveloperOverlay::~DeveloperOverlay() {
    _shown = false;
    // Unhooked first, so that no event can reach ImGui once it is shut down; the rest undoes
    // Create in reverse.
    _window.SetRawEventHook(nullptr);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// Offering a name again leaves a waiting press untouched.
void DeveloperOverlay::OfferAction(std::string_view name) {
    for (const Action& action : _actions) {
        if (action.name == name) {
            return;
        }
    }
    _actions.push_back({std::string(name), false});
}

// A press is a flag, not a count: two clicks before the game asks give one true.
bool DeveloperOverlay::TakeAction(std::string_view name) {
    for (Action& action : _actions) {
        if (action.name == name && action.pressed) {
            action.pressed = false;
            return true;
        }
    }
    return false;
}

void DeveloperOverlay::ClearActions() {
    _actions.clear();
}

void DeveloperOverlay::Draw(Engine& engine) {
    // A smoothed figure reads better than one that jumps every frame.
    _frameMilliseconds += (engine.GetTime().UnscaledDeltaTime() * 1000.0f - _frameMilliseconds) * 0.1f;
    if (!_visible) {
        return;
    }
    // The backends go first, since ImGui::NewFrame uses the display size, time and input they
    // supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Applied the first time the panel appears; afterwards the developer's own placement holds.
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 520), ImGuiCond_FirstUseEver);
    // False when the panel is collapsed. End must be called either way, so only the contents
    // depend on it.
    const bool open = ImGui::Begin("Developer");
    // Window points, as mouse events give them: where the next presses land on the overlay.
    const ImVec2 position = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    _areaMin = {position.x, position.y};
    _areaMax = {position.x + size.x, position.y + size.y};
    _drawn = true;
    if (open) {
        ImGui::Text("frame %.2f ms (%.0f fps), frame %lld", _frameMilliseconds,
                    _frameMilliseconds > 0.0f ? 1000.0f / _frameMilliseconds : 0.0f,
                    static_cast<long long>(engine.GetTime().FrameCount()));
        if (const RenderSystem* render = engine.System<RenderSystem>()) {
            const RenderStats& stats = render->Stats();
            ImGui::Text("draw calls %d (shadow %d), renderers %d, particles %d", stats.drawCalls, stats.shadowDrawCalls,
                        stats.visibleRenderers, stats.particles);
        }
        for (Action& action : _actions) {
            if (ImGui::Button(action.name.c_str())) {
                // Just marked here; the game collects it through TakeAction.
                action.pressed = true;
            }
            ImGui::SameLine();
        }
        // Ends the row that the last SameLine left open, so the scene tree starts on its own line.
        ImGui::NewLine();
        DrawScene("Scene", engine.Scenes().ActiveScene());
        DrawScene("Persistent", engine.Scenes().PersistentScene());
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
