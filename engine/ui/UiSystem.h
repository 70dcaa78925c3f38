#pragma once

#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;
class RectTransform;
class Transform;

// One graphic as its canvas draws it this frame, in draw order.
struct UiElement {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    Rect localRect;
    GroupState group;
    bool worldSpace = false;
};

// The user interface's turn in the frame. In the UI step, when pointer happenings are pending, it
// collects every graphic in draw order and hands the happenings to its event system; in the
// render step of a frame that is drawn (SetDrawListWanted) it fits screen canvases to the screen,
// collects again, tints selectables and builds the draw list for the renderer. Nothing
// here needs GL: headless runs lay out, hit-test and click exactly as a windowed run does.
//
// Draw order: world canvases first (drawn into the 3D view), then screen canvases from the
// lowest sorting order up; within a canvas, hierarchy order. The element and draw lists keep
// their storage, so steady play allocates nothing here.
class UiSystem final : public EngineSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    EventSystem& Events() { return _events; }
    // The screen (window) size in pixels; screen canvases refit at once.
    void SetScreenSize(glm::vec2 size);

    void UiEvents() override;
    void Render() override;
    void OnSceneUnloading(Scene& scene) override;

    // Fits screen canvases and collects the graphics again.
    void Refresh();
    // The top-most graphic at a screen point that catches pointers, or null (collects first).
    Graphic* Raycast(glm::vec2 screenPoint);
    // The same against the graphics as last collected.
    Graphic* HitTest(glm::vec2 screenPoint) const;
    std::span<const UiElement> Elements() const { return _elements; }

    // Collects, tints and fills the draw list; Render does this every frame while a draw list is
    // wanted (off until something that draws asks for it: headless runs never build one).
    const UiDrawList& BuildDrawList();
    void SetDrawListWanted(bool wanted) { _drawListWanted = wanted; }
    bool DrawListWanted() const { return _drawListWanted; }
    const UiDrawList& DrawList() const { return _drawList; }

private:
    void CollectLayers();
    void Collect(const Transform& transform, bool layerRoot, GroupState group, glm::vec2 parentSize, bool worldSpace);

    Engine& _engine;
    EventSystem _events{*this};
    std::vector<Canvas*> _layers;
    std::vector<UiElement> _elements;
    UiDrawList _drawList;
    bool _drawListWanted = false;
};

}  // namespace engine
