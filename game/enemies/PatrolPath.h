#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/enemies/Point.h"

// The points a patrolling enemy walks: every Point on this object and below it, in hierarchy
// order, gathered when it is created. A loop path goes 0, 1, ..., last, 0, 1, ...; a
// back-and-forth path 0, 1, ..., last, last - 1, ..., 0, 1, ... A back-and-forth path of one
// point keeps its enemy at that point.
class PatrolPath : public engine::Component {
    QUIVER_COMPONENT(PatrolPath)

public:
    static void Reflect(auto& type) { type.Field("_loop", &PatrolPath::_loop); }

    // The stay time and look flag of the point walked to or stood at; 0 and false without points.
    float GetStayTime() const;
    bool GetNeedLookAtPlayer() const;
    // Moves on to the next point and returns it; null without points.
    engine::Transform* GetNextPatrolPoint();

    int pointCount() const { return static_cast<int>(_points.size()); }
    // Null without points.
    engine::Transform* FirstPatrolPoint() const;
    int DestPoint() const { return destPoint; }
    bool Loop() const { return _loop; }

    // The points as content places them (also before the path is created, for content checks).
    std::vector<Point*> FindPoints() const;

protected:
    void Awake() override;

private:
    const Point* Current() const;

    int destPoint = 0;
    std::vector<engine::Ref<Point>> _points;
    bool _loop = false;
    int dir = -1;
};
