/*
 * Records where an object has been as a ring of timed points and gives the bounds of the ribbon
 * through them. Awake sizes the ring, then each UpdatePoints call drops faded points from the old
 * end, moves the head and may push a new point. Enabled trails sit in a list of their own, which
 * AllEnabled exposes.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cassert>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ActiveList.h"

namespace engine {
namespace {

constexpr int MAX_POINT_LIMIT = 65536;

ActiveList<TrailRenderer>& EnabledList() {
    static ActiveList<TrailRenderer> list;
    return list;
}

}  // namespace

const std::vector<TrailRenderer*>& TrailRenderer::AllEnabled() {
    return EnabledList().Items();
}

void TrailRenderer::Awake() {
    if (_maxPoints < 2 || _maxPoints > MAX_POINT_LIMIT) {
        Log::Error("TrailRenderer on '{}': maxPoints {} out of 2..{}; clamped", Name(), _maxPoints, MAX_POINT_LIMIT);
        // The ring arithmetic divides by _maxPoints, so it has to be positive and match the size
        // of _points.
        _maxPoints = std::clamp(_maxPoints, 2, MAX_POINT_LIMIT);
    }
    _points.resize(static_cast<size_t>(_maxPoints));
}

void TrailRenderer::OnEnable() {
    EnabledList().Add(this);
}

void TrailRenderer::OnDisable() {
    EnabledList().Remove(this);
}

void TrailRenderer::Clear() {
    _first = 0;
    _count = 0;
    // Without a head the bounds leave out the old position until the next UpdatePoints.
    _hasHead = false;
    _hasDrop = false;
}

void TrailRenderer::SetWidths(float startWidth, float endWidth) {
    _startWidth = std::max(startWidth, 0.0f);
    _endWidth = std::max(endWidth, 0.0f);
}

void TrailRenderer::SetColors(const Color& start, const Color& end) {
    _startColor = start;
    _endColor = end;
}

const TrailRenderer::Point& TrailRenderer::GetPoint(int index) const {
    assert(index >= 0 && index < _count && "Trail point index out of range");
    // With 256 slots and _first at 254, index 3 lands in slot 257 % 256 = 1.
    return _points[static_cast<size_t>((_first + index) % _maxPoints)];
}

void TrailRenderer::PushPoint(const glm::vec3& position, double now) {
    if (_count == _maxPoints) {
        _first = (_first + 1) % _maxPoints;
        --_count;
    }
    _points[static_cast<size_t>((_first + _count) % _maxPoints)] = {position, now};
    ++_count;
}

void TrailRenderer::UpdatePoints(double now) {
    // Points are stored in time order, so the loop can stop at the first one still young enough.
    while (_count > 0 && now - GetPoint(0).time >= _time) {
        _first = (_first + 1) % _maxPoints;
        --_count;
    }
    _head = GetTransform().Position();
    _hasHead = true;
    // _points is empty until Awake has run, and a push would then write outside it.
    if (!_emitting || _points.empty()) {
        return;
    }
    // Measured from the last point dropped, even once it has faded, so a trail at rest empties.
    if (!_hasDrop || glm::distance(_lastDrop, _head) >= _minVertexDistance) {
        PushPoint(_head, now);
        _lastDrop = _head;
        _hasDrop = true;
    }
}

Bounds TrailRenderer::WorldBounds() const {
    BoundsBuilder bounds;
    for (int index = 0; index < _count; ++index) {
        bounds.Add(GetPoint(index).position);
    }
    if (_hasHead) {
        bounds.Add(_head);
    }
    const Bounds box = bounds.Build();
    // Grown by half the larger width, as the ribbon reaches that far to each side of its points.
    return {box.center, box.extents + glm::vec3(std::max(_startWidth, _endWidth) * 0.5f)};
}

}  // namespace engine
