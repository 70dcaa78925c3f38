#pragma once

#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldType.h"

namespace engine {

class RectTransform;

enum class RenderMode : uint8_t { ScreenSpaceOverlay, WorldSpace };
enum class CanvasScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumTraits<RenderMode> {
    static constexpr EnumEntry entries[] = {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}};
};
template <>
struct EnumTraits<CanvasScaleMode> {
    static constexpr EnumEntry entries[] = {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
};

// The root of a tree of user-interface objects. Everything below it with a Graphic is drawn in
// hierarchy order (parents before children, siblings in sibling order), later over earlier.
//
// A screen canvas (ScreenSpaceOverlay) is drawn over the 3D view. Its rectangle covers the
// screen: with ScaleWithScreenSize its units are pixels of the reference resolution (1080 × 1920
// portrait by default), scaled by the factor that fits the screen, blending between matching the
// width (matchWidthOrHeight 0) and the height (1) on a logarithmic scale; with ConstantPixelSize
// its units are screen pixels times `scaleFactor`. Its object should be a scene root: the canvas
// places it at the screen's centre with that scale, so that world coordinates below it are
// screen pixels. Screen canvases stack by `sortingOrder` (higher on top; equal orders in the
// order they were enabled).
//
// A world canvas (WorldSpace) is an object placed in the scene like any other, its rectangle
// sized by its RectTransform; it is drawn in the 3D view and takes no pointer input.
//
// A canvas below another one is part of it, unless `overrideSorting` gives it its own
// `sortingOrder` among the screen canvases.
class Canvas final : public Component {
    QUIVER_COMPONENT(Canvas)

public:
    static constexpr int CreationPriority = -10;

    ~Canvas() override;

    static void Reflect(auto& type) {
        type.Field("renderMode", &Canvas::_renderMode)
            .Field("sortingOrder", &Canvas::_sortingOrder)
            .Field("overrideSorting", &Canvas::_overrideSorting)
            .Field("uiScaleMode", &Canvas::_uiScaleMode)
            .Field("scaleFactor", &Canvas::_scaleFactor)
            .Field("referenceResolution", &Canvas::_referenceResolution)
            .Field("matchWidthOrHeight", &Canvas::_matchWidthOrHeight);
    }

    // The screen (or window) size in pixels that screen canvases fill; 1080 × 1920 until set.
    static glm::vec2 ScreenSize();
    // Resizes every screen canvas at once; a size that is not positive both ways is ignored.
    static void SetScreenSize(glm::vec2 size);
    // Enabled canvases on active objects, in the order they were enabled.
    static std::span<Canvas* const> ActiveCanvases();

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    CanvasScaleMode UiScaleMode() const { return _uiScaleMode; }
    void SetUiScaleMode(CanvasScaleMode mode);
    void SetScaleFactor(float factor);
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 resolution);
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);

    // Canvas units to screen pixels, for a screen canvas at the present screen size.
    float ScaleFactor() const;
    // The enabled canvas above this one, or null for a root canvas.
    Canvas* ParentCanvas() const;
    // The top-most canvas of this tree (this one for a root canvas).
    const Canvas& RootCanvas() const;
    // Drawn as a stack of its own: a root canvas, or a nested one with overrideSorting.
    bool IsSortingLayer() const;
    // The mode the tree is drawn in: the root canvas's.
    bool IsScreenSpace() const { return RootCanvas()._renderMode == RenderMode::ScreenSpaceOverlay; }
    // Ordinal of the latest enabling, for a stable order among equal sorting orders.
    uint64_t EnableSerial() const { return _enableSerial; }

    // Fits a root screen canvas to the screen when the screen or its scaling has changed.
    void FitScreen();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    CanvasScaleMode _uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float _scaleFactor = 1.0f;
    glm::vec2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.0f;

    uint64_t _enableSerial = 0;
    bool _registered = false;
};

}  // namespace engine
