/*
 * Gives UI tests a live engine, a UI system and a pointer queue that the test fills by hand, so
 * widgets can be built and pressed from code. The make helpers build on one another: a button
 * starts as an image, an image as a rectangle, and each new object joins the active scene under
 * the given parent. Input is queued first, and a direct call of the UI step then handles it,
 * without a tick of the engine.
 */
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

// An engine with a UI system on a 1080 × 1920 screen, and helpers that build widgets the way
// content does: a rectangle with anchors, pivot, anchored position and size.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        // The screen size is static and outlives a test, so it is set here and put back by the
        // destructor.
        Canvas::SetScreenSize({1080, 1920});
        ui.Events().SetPointerSource(&pointers);
    }
    ~UiFixture() override { Canvas::SetScreenSize({1080, 1920}); }

    Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject& object = engine.Scenes().ActiveScene().CreateGameObject(name);
        object.AddComponent<RectTransform>();
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A child rectangle; anchors default to the parent's centre.
    RectTransform& MakeRect(const std::string& name, Component& parent, glm::vec2 anchoredPosition,
                            glm::vec2 size, glm::vec2 anchorMin = {0.5f, 0.5f}, glm::vec2 anchorMax = {0.5f, 0.5f},
                            glm::vec2 pivot = {0.5f, 0.5f}) {
        GameObject& object = engine.Scenes().ActiveScene().CreateGameObject(name, &parent.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        // With both anchors at one point, as by default, the size delta is the full size: {40, 40}
        // gives a 40 × 40 rectangle.
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(anchoredPosition);
        return rect;
    }

    Image& MakeImage(const std::string& name, Component& parent, glm::vec2 position, glm::vec2 size) {
        return MakeRect(name, parent, position, size).GetGameObject().AddComponent<Image>();
    }

    Button& MakeButton(const std::string& name, Component& parent, glm::vec2 position, glm::vec2 size) {
        Image& image = MakeImage(name, parent, position, size);
        return image.GetGameObject().AddComponent<Button>();
    }

    // Queues a pointer happening and runs the frame's UI step, as a frame would.
    void Pointer(PointerEvent::Type type, glm::vec2 position, int pointerId = 0) {
        pointers.Push(type, position, pointerId);
        ui.UiEvents();
    }
    void Tap(glm::vec2 position, int pointerId = 0) {
        // Press and release are queued together and handled in one UI step, so a tap needs no
        // frame in between.
        pointers.Push(PointerEvent::Type::Down, position, pointerId);
        pointers.Push(PointerEvent::Type::Up, position, pointerId);
        ui.UiEvents();
    }

    GameObject* Selected() { return ui.Events().CurrentSelectedGameObject(); }

    Engine engine;
    // Built on the engine, so it must be declared after it; members are destroyed in reverse
    // order, which also ends the UI system first.
    UiSystem ui{engine};
    PointerEventQueue pointers;
};

}  // namespace engine::test
