/*
 * Collects the points under its object and keeps the index of the current one. GetNextPatrolPoint
 * moves that index, so the stay time and look flag of a point reached must be read before it is
 * called.
 */
#include "game/enemies/PatrolPath.h"

#include "engine/core/GameObject.h"

void PatrolPath::Awake() {
    const std::vector<Point*> points = FindPoints();
    _points.assign(points.begin(), points.end());
}

std::vector<Point*> PatrolPath::FindPoints() const {
    std::vector<Point*> points;
    GetGameObject().GetComponentsInChildren(points);
    return points;
}

const Point* PatrolPath::Current() const {
    // An index outside the list gives null, which the callers turn into no stay and no look.
    if (destPoint < 0 || destPoint >= pointCount()) {
        return nullptr;
    }
    return _points[static_cast<size_t>(destPoint)].Get();
}

float PatrolPath::GetStayTime() const {
    const Point* point = Current();
    return point != nullptr ? point->StayTime() : 0.0f;
}

bool PatrolPath::GetNeedLookAtPlayer() const {
    const Point* point = Current();
    return point != nullptr && point->LookAtPlayer();
}

engine::Transform* PatrolPath::GetNextPatrolPoint() {
    const int count = pointCount();
    if (count == 0) {
        return nullptr;
    }
    if (_loop) {
        destPoint = (destPoint + 1) % count;
    } else if (count == 1) {
        // Turning back at both ends of a one-point path would step off it.
        destPoint = 0;
    } else {
        // The direction flips before the step. Of three points, at index 2 with dir 1 it becomes
        // -1 and the next is 1. Index 0 flips too, so dir must be -1 there.
        if (destPoint == 0 || destPoint == count - 1) {
            dir = -dir;
        }
        destPoint += dir;
    }
    const Point* point = Current();
    return point != nullptr ? &point->GetTransform() : nullptr;
}

// Leaves destPoint as it is.
engine::Transform* PatrolPath::FirstPatrolPoint() const {
    if (_points.empty() || _points.front().Get() == nullptr) {
        return nullptr;
    }
    return &_points.front()->GetTransform();
}
