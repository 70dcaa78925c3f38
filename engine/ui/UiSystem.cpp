/*
 * Turns the hierarchy under the active canvases into one flat list of graphics in draw order,
 * which both drawing and hit testing read. Refresh fits the canvases, sorts the layers and walks
 * each one into the list. BuildDrawList then goes through it forwards, so later graphics paint
 * over earlier ones, while HitTest goes backwards, so the graphic painted last is asked first. The
 * list holds raw pointers to components, so it must be refreshed or emptied before those
 * components go away.
 */
#include "engine/ui/UiSystem.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

constexpr size_t ELEMENT_RESERVE = 512;
constexpr size_t QUAD_RESERVE = 4096;

// World canvases first, then by sorting order, then in the order they were enabled.
bool DrawsBefore(const Canvas& a, const Canvas& b) {
    const bool aWorld = !a.IsScreenSpace();
    const bool bWorld = !b.IsScreenSpace();
    if (aWorld != bWorld) {
        return aWorld;
    }
    if (a.SortingOrder() != b.SortingOrder()) {
        return a.SortingOrder() < b.SortingOrder();
    }
    return a.EnableSerial() < b.EnableSerial();
}

// Whether components of a type are graphics, remembered per type: a dynamic_cast for every
// component of every user-interface object each frame costs more than the rest of the walk.
Graphic* AsGraphic(Component& component) {
    // The answer depends on the type alone, so the address of the ComponentType serves as the key.
    // When all 64 places are taken, further types still get the right answer, but through a
    // dynamic_cast on every call. The table is shared by all calls without a lock, so calls must
    // not overlap on different threads.
    struct Known {
        const ComponentType* type;
        bool graphic;
    };
    static std::array<Known, 64> known{};
    static size_t count = 0;
    const ComponentType* type = &component.Type();
    for (size_t i = 0; i < count; ++i) {
        if (known[i].type == type) {
            return known[i].graphic ? static_cast<Graphic*>(&component) : nullptr;
        }
    }
    Graphic* graphic = dynamic_cast<Graphic*>(&component);
    if (count < known.size()) {
        known[count++] = Known{type, graphic != nullptr};
    }
    return graphic;
}

// The group's alpha scales only the alpha channel, because colours are not premultiplied. A
// graphic alpha of 0.8, a tint alpha of 0.5 and a group alpha of 0.5 give 0.2.
Color Multiply(Color a, Color b, float alpha) {
    return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : _engine(engine) {
    _layers.reserve(32);
    _elements.reserve(ELEMENT_RESERVE);
    _drawList.vertices.reserve(QUAD_RESERVE * 4);
    _drawList.batches.reserve(256);
    _engine.AddSystem(*this);
}

UiSystem::~UiSystem() {
    _engine.RemoveSystem(*this);
}

void UiSystem::SetScreenSize(glm::vec2 size) {
    Canvas::SetScreenSize(size);
}

void UiSystem::UiEvents() {
    _events.ProcessPending();
}

void UiSystem::Render() {
    // Built only for a frame that is drawn: headless, nothing reads the list, and collecting and
    // filling it was most of a headless frame.
    if (_drawListWanted) {
        BuildDrawList();
    }
}

// Everything is dropped whichever scene unloads, since the lists may point at its components. The
// next Refresh fills them again from the canvases still active.
void UiSystem::OnSceneUnloading(Scene& scene) {
    (void)scene;
    _elements.clear();
    _layers.clear();
    _drawList.Clear();
    _events.Reset();
}

void UiSystem::Refresh() {
    // Fitting comes before collecting because Collect works out sizes from each layer's root
    // downwards.
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        canvas->FitScreen();
    }
    CollectLayers();
    _elements.clear();
    for (const Canvas* layer : _layers) {
        const GameObject& root = layer->GetGameObject();
        const RectTransform* rect = root.GetComponent<RectTransform>();
        // A layer can start in the middle of a hierarchy, when a nested canvas sorts on its own.
        // The parent's size and group state are then looked up here, as no walk from above passes
        // them down; a root without a parent gets zero size and a default state.
        const RectTransform* parentRect = rect != nullptr ? rect->ParentRect() : nullptr;
        const GameObject* parent = root.Parent();
        const GroupState above = parent != nullptr ? CanvasGroup::StateAt(*parent) : GroupState{};
        Collect(root.GetTransform(), true, above, parentRect != nullptr ? parentRect->Size() : glm::vec2(0.0f),
                !layer->IsScreenSpace());
    }
}

void UiSystem::CollectLayers() {
    _layers.clear();
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        if (canvas->IsSortingLayer()) {
            _layers.push_back(canvas);
        }
    }
    // Insertion sort: stable, in place, and the list is short.
    for (size_t i = 1; i < _layers.size(); ++i) {
        // With sorting orders 0, 5, 2 in the same space, the 2 moves past the 5 and stops at the
        // 0.
        Canvas* moving = _layers[i];
        size_t j = i;
        for (; j > 0 && DrawsBefore(*moving, *_layers[j - 1]); --j) {
            _layers[j] = _layers[j - 1];
        }
        _layers[j] = moving;
    }
}

// Appends this object's graphics, then its children's, so a child draws over its parent. The group
// state is passed by value, so what one branch changes does not reach its siblings. An inactive
// object ends the walk for its whole subtree.
void UiSystem::Collect(const Transform& transform, bool layerRoot, GroupState group, glm::vec2 parentSize,
                       bool worldSpace) {
    const GameObject& object = transform.GetGameObject();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    RectTransform* rect = nullptr;
    // All components are scanned before any graphic is added, so a rectangle or group listed after
    // a graphic still counts for it. The layerRoot flag exempts the canvas the walk began at,
    // which would otherwise return at once and leave its own layer empty.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        const ComponentType* type = &component.Type();
        if (type == &ComponentTypeOf<RectTransform>()) {
            rect = static_cast<RectTransform*>(&component);
        } else if (type == &ComponentTypeOf<CanvasGroup>()) {
            group = static_cast<CanvasGroup&>(component).Apply(group);
        } else if (type == &ComponentTypeOf<Canvas>() && !layerRoot && component.Enabled() &&
                   static_cast<Canvas&>(component).OverrideSorting()) {
            return;  // A canvas of its own, collected as its own layer.
        }
    }
    // An object without a RectTransform adds no graphics and hands its children a parent size of
    // zero.
    const glm::vec2 size = rect != nullptr ? rect->SizeIn(parentSize) : glm::vec2(0.0f);
    if (rect != nullptr) {
        // The origin is the pivot: size 200 by 100 with pivot (0.5, 0.5) starts at (-100, -50).
        const Rect localRect{-rect->Pivot() * size, size};
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            Graphic* graphic = AsGraphic(object.GetComponentAt(i));
            if (graphic != nullptr && graphic->Enabled()) {
                _elements.push_back(UiElement{graphic, rect, localRect, group, worldSpace});
            }
        }
    }
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        Collect(transform.GetChild(i), false, group, size, worldSpace);
    }
}

Graphic* UiSystem::Raycast(glm::vec2 screenPoint) {
    Refresh();
    return HitTest(screenPoint);
}

Graphic* UiSystem::HitTest(glm::vec2 screenPoint) const {
    // The index is tested before it is lowered, so three elements are visited as 2, 1, 0 and an
    // empty list not at all.
    for (size_t i = _elements.size(); i-- > 0;) {
        const UiElement& element = _elements[i];
        if (element.worldSpace) {
            break;  // World canvases come first and take no pointers.
        }
        Graphic& graphic = *element.graphic;
        if (!graphic.RaycastTarget() || !graphic.IsActiveAndEnabled()) {
            continue;
        }
        if (!element.rect->ContainsScreenPoint(screenPoint)) {
            continue;
        }
        // Groups are read again: a handler earlier in this frame may have changed them.
        if (!CanvasGroup::StateAt(graphic.GetGameObject()).blocksRaycasts) {
            continue;
        }
        return &graphic;
    }
    return nullptr;
}

const UiDrawList& UiSystem::BuildDrawList() {
    Refresh();
    // Tints must be up to date before the loop below multiplies them into the colours.
    for (Selectable* selectable : Selectable::AllSelectables()) {
        selectable->ApplyTint();
    }
    _drawList.Clear();
    _drawList.screenSize = Canvas::ScreenSize();
    for (const UiElement& element : _elements) {
        Graphic& graphic = *element.graphic;
        const Color color = Multiply(graphic.GetColor(), graphic.Tint(), element.group.alpha);
        // A fully transparent graphic is only left out of drawing; it stays in the element list
        // and can still catch pointers.
        if (color.a <= 0.0f) {
            continue;
        }
        const GraphicDraw draw{element.rect->GetTransform().LocalToWorldMatrix(), element.localRect, color,
                               element.worldSpace};
        graphic.Populate(_drawList, draw);
    }
    return _drawList;
}

}  // namespace engine
