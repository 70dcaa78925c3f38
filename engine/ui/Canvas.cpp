/*
 * Keeps one screen size and a list of enabled canvases for the whole program, and fits root screen
 * canvases to that size. Changes to the screen, the scaling settings or the enabled state all end
 * in FitScreen, which takes its factor from ScaleFactor and leaves nested and world canvases
 * alone.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/ComponentLookup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

glm::vec2 g_screenSize{1080.0f, 1920.0f};
uint64_t g_lastEnableSerial = 0;

// A local static is built on first use, so it does not depend on the order in which globals are
// initialised.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

glm::vec2 Canvas::ScreenSize() {
    return g_screenSize;
}

void Canvas::SetScreenSize(glm::vec2 size) {
    if (!(size.x > 0 && size.y > 0)) {
        return;  // A minimised window: keep the last real size.
    }
    g_screenSize = size;
    // Disabled canvases are not in the list; they catch up through FitScreen in OnEnable.
    for (Canvas* canvas : Registry()) {
        canvas->FitScreen();
    }
}

std::span<Canvas* const> Canvas::ActiveCanvases() {
    return Registry();
}

Canvas::~Canvas() {
    // Erasing an entry that is already gone does nothing, so this is harmless after OnDisable.
    std::erase(Registry(), this);
}

void Canvas::Awake() {
    // FitScreen has nothing to size without a RectTransform.
    if (GetComponent<RectTransform>() == nullptr) {
        GetGameObject().AddComponent<RectTransform>();
    }
}

void Canvas::OnEnable() {
    if (!_registered) {
        Registry().push_back(this);
        _registered = true;
    }
    _enableSerial = ++g_lastEnableSerial;
    FitScreen();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
    _registered = false;
}

// The result is always above zero for the sizes SetScreenSize accepts, which FitScreen needs since
// it divides by it. With a 1080 × 1920 reference on a 2160 × 1920 screen, match 0 gives 2, match 1
// gives 1 and match 0.5 gives about 1.41.
float Canvas::ScaleFactor() const {
    if (_uiScaleMode == CanvasScaleMode::ConstantPixelSize) {
        return _scaleFactor > 0 ? _scaleFactor : 1.0f;
    }
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0) {
        return 1.0f;
    }
    const float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    const float widthLog = std::log2(g_screenSize.x / _referenceResolution.x);
    const float heightLog = std::log2(g_screenSize.y / _referenceResolution.y);
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

Canvas* Canvas::ParentCanvas() const {
    GameObject* parent = GetGameObject().Parent();
    for (GameObject* object = parent; object != nullptr; object = object->Parent()) {
        Canvas* canvas = FindExactComponent<Canvas>(*object);
        // A disabled canvas is passed over, and the search goes on above it.
        if (canvas != nullptr && canvas->Enabled()) {
            return canvas;
        }
    }
    return nullptr;
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    while (const Canvas* parent = root->ParentCanvas()) {
        root = parent;
    }
    return *root;
}

bool Canvas::IsSortingLayer() const {
    return _overrideSorting || ParentCanvas() == nullptr;
}

void Canvas::FitScreen() {
    if (_renderMode != RenderMode::ScreenSpaceOverlay || ParentCanvas() != nullptr) {
        return;
    }
    RectTransform* rect = FindExactComponent<RectTransform>(GetGameObject());
    if (rect == nullptr) {
        return;
    }
    const float scale = ScaleFactor();
    // A 540 × 960 screen at scale 0.5 gets a 1080 × 1920 rectangle centred at (270, 480).
    const glm::vec2 size = g_screenSize / scale;
    Transform& transform = GetTransform();
    // Exact comparison works because an unchanged screen and settings produce the same floats
    // again.
    const bool fitted = rect->_sizeDelta == size && rect->_anchorMin == glm::vec2(0.0f) &&
                        rect->_anchorMax == glm::vec2(0.0f) && rect->_pivot == glm::vec2(0.5f) &&
                        transform.LocalScale() == glm::vec3(scale) && rect->AnchoredPosition() == g_screenSize * 0.5f;
    if (fitted) {
        return;
    }
    transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
    transform.SetLocalScale(glm::vec3(scale));
    rect->ChangeRect([&] {
        rect->_anchorMin = glm::vec2(0.0f);
        rect->_anchorMax = glm::vec2(0.0f);
        rect->_pivot = glm::vec2(0.5f);
        rect->_sizeDelta = size;
        rect->_anchoredPosition = g_screenSize * 0.5f;
    });
}

// Switching to WorldSpace leaves the last fitted size and scale in place, as FitScreen then
// returns early.
void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    FitScreen();
}

void Canvas::SetUiScaleMode(CanvasScaleMode mode) {
    _uiScaleMode = mode;
    FitScreen();
}

void Canvas::SetScaleFactor(float factor) {
    _scaleFactor = factor;
    FitScreen();
}

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
    _referenceResolution = resolution;
    FitScreen();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    // Stored as given; ScaleFactor clamps it to 0..1 on use.
    _matchWidthOrHeight = match;
    FitScreen();
}

}  // namespace engine
