#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/road/RoadPart.h"

// The endless road of a chase: nothing drives, the road slides along +x under the hero and the
// cars. Every physics step each stretch is moved kinematically by _moveSpeed; once the front
// stretch has passed _maxRange it is emptied of what was left on it and put one stretch behind
// the last. The start stretch slides along until the first recycling and is then hidden for good.
// At most one stretch is recycled per step; none is made or destroyed while the level runs.
class RoadMove : public engine::Component {
    QUIVER_COMPONENT(RoadMove)

public:
    static void Reflect(auto& type) {
        type.Field("_moveSpeed", &RoadMove::_moveSpeed)
            .Field("_renewableRoad", &RoadMove::_renewableRoad)
            .Field("_startRoadPart", &RoadMove::_startRoadPart)
            .Field("_maxRange", &RoadMove::_maxRange);
    }

    // Puts the front stretch behind the last one.
    void UpdateRoad();
    // Destroys everything placed on the stretch: the children of its root's first child.
    static void ClearRoadPart(const RoadPart& part);

    float MoveSpeed() const { return _moveSpeed; }
    float MaxRange() const { return _maxRange; }
    const std::vector<RoadPart>& RenewableRoad() const { return _renewableRoad; }
    engine::GameObject* StartRoadPart() const { return _startRoadPart.Get(); }
    const glm::vec3& Offset() const { return _offset; }
    bool StartHide() const { return _startHide; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    float _moveSpeed = 1.0f;
    std::vector<RoadPart> _renewableRoad;
    engine::Ref<engine::GameObject> _startRoadPart;
    float _maxRange = 0.0f;
    glm::vec3 _offset{0.0f};
    bool _startHide = false;
    engine::Ref<engine::Rigidbody> _startRb;
    // Set when the content cannot make a road (fewer than two stretches): nothing moves.
    bool _broken = false;
};
