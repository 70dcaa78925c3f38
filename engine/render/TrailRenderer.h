#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/ObjectPool.h"
#include "engine/render/Renderer.h"

namespace engine {

// A ribbon left behind a moving object (an arrow's streak): a point is dropped whenever the
// object has moved `minVertexDistance` since the last one, and each point fades out `time`
// seconds of game time after it was dropped. The ribbon faces the camera; its width and colour
// blend from start (at the object) to end (the oldest point). Storage for `maxPoints` points is
// taken when the component wakes, from the object pool (an arrow copied in play takes the
// storage of one destroyed before it); when full, the oldest point goes first.
//
// Points are updated in the render system's turn whether or not anything is drawn.
class TrailRenderer final : public Renderer {
    QUIVER_COMPONENT(TrailRenderer)

public:
    struct Point {
        glm::vec3 position;
        double time;
    };

    static void Reflect(auto& type) {
        Renderer::Reflect(type);
        type.Field("time", &TrailRenderer::_time)
            .Field("startWidth", &TrailRenderer::_startWidth)
            .Field("endWidth", &TrailRenderer::_endWidth)
            .Field("startColor", &TrailRenderer::_startColor)
            .Field("endColor", &TrailRenderer::_endColor)
            .Field("minVertexDistance", &TrailRenderer::_minVertexDistance)
            .Field("emitting", &TrailRenderer::_emitting)
            .Field("maxPoints", &TrailRenderer::_maxPoints);
    }

    // Removes every point, so the trail restarts from where the object is next.
    void Clear();

    float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidths(float startWidth, float endWidth);
    const Color& StartColor() const { return _startColor; }
    const Color& EndColor() const { return _endColor; }
    void SetColors(const Color& start, const Color& end);
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }

    // Oldest first. The object's current position follows the newest as the ribbon's head.
    int PointCount() const { return _count; }
    const Point& GetPoint(int index) const;
    glm::vec3 HeadPosition() const { return _head; }

    // Renderer side: records the object's position at game time `now`.
    void UpdatePoints(double now);

    Bounds WorldBounds() const override;
    static const std::vector<TrailRenderer*>& AllEnabled();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool ListedForDrawing() const override { return false; }

private:
    void PushPoint(const glm::vec3& position, double now);

    float _time = 5.0f;
    float _startWidth = 1.0f;
    float _endWidth = 0.0f;
    Color _startColor = Color::White();
    Color _endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float _minVertexDistance = 0.1f;
    bool _emitting = true;
    int _maxPoints = 256;

    PoolVector<Point> _points;
    int _first = 0;
    int _count = 0;
    glm::vec3 _head{0.0f};
    bool _hasHead = false;
    glm::vec3 _lastDrop{0.0f};
    bool _hasDrop = false;
};

}  // namespace engine
