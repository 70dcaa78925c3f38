/*
 * Moves the stretches of road at a fixed pace and sends the front one to the back when it has gone
 * far enough. Awake finds the bodies and measures the spacing; FixedUpdate recycles first and then
 * steps, so the recycled stretch takes the same step as the others and the spacing holds. The list
 * stays ordered from the front stretch to the last, which both the range test and the recycling
 * depend on.
 */
#include "game/road/RoadMove.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "game/SceneChecks.h"

void RoadMove::Awake() {
    for (size_t i = 0; i < _renewableRoad.size(); ++i) {
        RoadPart& part = _renewableRoad[i];
        part._index = static_cast<int>(i);
        engine::Transform* root = part.Transform.Get();
        part.SetRb(root != nullptr ? root->GetGameObject().GetComponent<engine::Rigidbody>() : nullptr);
        // The loop carries on after an error so that each stretch without a body is logged.
        if (part.Rb() == nullptr) {
            engine::Log::Error("RoadMove on \"{}\": _renewableRoad[{}] has no rigid body on its Transform; the road stands",
                               PathInScene(GetGameObject()), i);
            _broken = true;
        }
    }
    if (engine::GameObject* start = _startRoadPart.Get()) {
        _startRb = start->GetComponent<engine::Rigidbody>();
    }
    if (_renewableRoad.size() < 2) {
        engine::Log::Error("RoadMove on \"{}\": _renewableRoad needs at least 2 stretches for the step between them; "
                           "it has {}, and the road stands",
                           PathInScene(GetGameObject()), _renewableRoad.size());
        _broken = true;
        return;
    }
    if (!_broken) {
        // Used as the spacing for the whole road: with entries at x = 0 and -20, a last stretch at
        // -40 puts the recycled one at -60.
        _offset = _renewableRoad[1].Rb()->Position() - _renewableRoad[0].Rb()->Position();
    }
}

void RoadMove::FixedUpdate() {
    if (_broken) {
        return;
    }
    if (_renewableRoad.front().Rb()->Position().x > _maxRange) {
        UpdateRoad();
    }
    // Everything left on the road is a child of its stretch and rides along with it. A kinematic
    // move would also drag it by friction, and it would slide ahead at up to twice the road's
    // speed: the stretches step without pushing.
    const glm::vec3 step = glm::vec3(1.0f, 0.0f, 0.0f) * (GetTime().FixedDeltaTime() * _moveSpeed);
    for (const RoadPart& part : _renewableRoad) {
        if (engine::Rigidbody* rb = part.Rb()) {
            rb->Teleport(rb->Position() + step);
        }
    }
    if (!_startHide) {
        if (engine::Rigidbody* rb = _startRb.Get()) {
            rb->Teleport(rb->Position() + step);
        }
    }
}

void RoadMove::UpdateRoad() {
    if (_broken) {
        return;
    }
    if (!_startHide) {
        if (engine::GameObject* start = _startRoadPart.Get()) {
            start->SetActive(false);
        }
        _startHide = true;
    }
    const RoadPart& first = _renewableRoad.front();
    // What was left on the stretch would otherwise slide past the hero again on every cycle.
    ClearRoadPart(first);
    engine::Rigidbody* rb = first.Rb();
    if (engine::Rigidbody* last = _renewableRoad.back().Rb(); rb != nullptr && last != nullptr) {
        rb->Teleport(last->Position() + _offset);
    }
    // `first` refers to the front slot, so its index has to be read before the rotation puts
    // another stretch there.
    engine::Trace::Event("RoadMove", "Recycle").Field("index", first._index);
    // Order 0, 1, 2 becomes 1, 2, 0, making the moved stretch the last.
    std::rotate(_renewableRoad.begin(), _renewableRoad.begin() + 1, _renewableRoad.end());
}

void RoadMove::ClearRoadPart(const RoadPart& part) {
    const engine::Transform* root = part.Transform.Get();
    if (root == nullptr || root->ChildCount() == 0) {
        return;
    }
    const engine::Transform& surface = root->GetChild(0);
    for (size_t i = 0; i < surface.ChildCount(); ++i) {
        engine::Destroy(&surface.GetChild(i).GetGameObject());
    }
}
