#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/aggressors/FightPosition.h"
#include "game/enemies/Enemy.h"
#include "game/projectiles/Explose.h"

class CarPart;
class WheelRotate;

// An enemy car of the road chase, built of loose parts that arrows knock off. It drifts about its
// start place until its car wave sends it to a fight position beside the hero; on arrival its
// passengers turn hostile and it sways from side to side. Its riders wait for it: the wave's own
// fight start does not turn them hostile while the car is still on its way. It blows up (once)
// when its hits are used up, on a critical hit, against another car, or in the ditch it swerves
// into when its driver dies; the wreck, its parts and riders are left on the road to slide away.
class RoadCar : public engine::Component {
    QUIVER_COMPONENT(RoadCar)

public:
    static void Reflect(auto& type) {
        type.Field("_moveToOtherCar", &RoadCar::_moveToOtherCar)
            .Field("_ditchSpeed", &RoadCar::_ditchSpeed)
            .Field("_health", &RoadCar::_health)
            .Field("_speed", &RoadCar::_speed)
            .Field("_detachableCarParts", &RoadCar::_detachableCarParts)
            .Field("_otherCarParts", &RoadCar::_otherCarParts)
            .Field("_mainPart", &RoadCar::_mainPart)
            .Field("_driver", &RoadCar::_driver)
            .Field("_passengers", &RoadCar::_passengers)
            .Field("_carRb", &RoadCar::_carRb)
            .Field("_colliders", &RoadCar::_colliders)
            .Field("_convexColliders", &RoadCar::_convexColliders)
            .Field("_groundLayer", &RoadCar::_groundLayer)
            .Field("_explose", &RoadCar::_explose)
            .Field("_explosePoint", &RoadCar::_explosePoint)
            .Field("_exploseFxPosition", &RoadCar::_exploseFxPosition)
            .Field("_damage", &RoadCar::_damage)
            .Field("_radius", &RoadCar::_radius)
            .Field("_power", &RoadCar::_power)
            .Field("_wiggleSpeed", &RoadCar::_wiggleSpeed)
            .Field("minAmplitude", &RoadCar::minAmplitude)
            .Field("maxAmplitude", &RoadCar::maxAmplitude)
            .Field("_wiggleMoveSpeed", &RoadCar::_wiggleMoveSpeed)
            .Field("leftOffset", &RoadCar::leftOffset)
            .Field("rightOffset", &RoadCar::rightOffset)
            .Field("backOffset", &RoadCar::backOffset)
            .Field("forwardOffset", &RoadCar::forwardOffset);
    }

    // Raised once, as the car blows up, before anything in it changes.
    engine::Event<RoadCar&> OnDead;

    // Sends the car to `fightPosition`; `ditchPosition` is where it swerves when its driver dies.
    void StartMove(const ::FightPosition& fightPosition, engine::Transform* ditchPosition);
    virtual void GetHit();
    void GetCriticalHit();
    void GetCriticalHit(Aggressor& aggressor);
    // Blows the car up, once: OnDead first, then the riders die and every part flies off.
    void Dead();
    // The driver's death: swerve into the ditch, or blow up at once without one.
    void LoseControl(Aggressor& driver);
    virtual void EndMove();
    virtual void PartsOff() {}

    bool MoveToOtherCar() const { return _moveToOtherCar; }
    const std::vector<engine::Ref<Enemy>>& Passengers() const { return _passengers; }
    Enemy* Driver() const { return _driver.Get(); }
    CarPart* MainPart() const { return _mainPart.Get(); }
    const std::vector<engine::Ref<CarPart>>& DetachableCarParts() const { return _detachableCarParts; }
    const std::vector<engine::Ref<CarPart>>& OtherCarParts() const { return _otherCarParts; }
    engine::LayerMask GroundLayer() const { return _groundLayer; }
    const ::FightPosition& FightPosition() const { return _fightPosition; }
    void SetFightPosition(const ::FightPosition& position) { _fightPosition = position; }
    // Whether a car wave has sent it to a fight position.
    bool IsSent() const { return _fightPosition.Transform.Get() != nullptr; }
    bool IsDead() const { return _isDead; }
    int Health() const { return _health; }
    engine::Transform* RoadPartUnder() const { return _roadPart.Get(); }
    engine::Transform* DitchPosition() const { return _ditchPosition.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Routine ChaoticMovement();
    engine::Routine Move(glm::vec3 target);
    engine::Routine MoveToDitch(glm::vec3 target);
    engine::Routine Wiggle();
    engine::Routine Rotate(glm::quat target);
    void StartRotate(const glm::quat& target);
    // Puts `object` on the road stretch under the car, or in the world when there is none.
    void LeaveOnRoad(engine::Transform& object) const;
    void BlowUp(std::string_view cause);

    bool _moveToOtherCar = false;
    engine::Ref<engine::Transform> _ditchPosition;
    float _ditchSpeed = 7.0f;
    int _health = 5;
    float _speed = 15.0f;
    std::vector<engine::Ref<CarPart>> _detachableCarParts;
    std::vector<engine::Ref<CarPart>> _otherCarParts;
    engine::Ref<CarPart> _mainPart;
    engine::Ref<Enemy> _driver;
    std::vector<engine::Ref<Enemy>> _passengers;
    engine::Ref<engine::Rigidbody> _carRb;
    std::vector<engine::Ref<engine::GameObject>> _colliders;
    std::vector<engine::Ref<engine::GameObject>> _convexColliders;
    bool _isDead = false;
    bool _isLoseControl = false;
    engine::Ref<engine::Transform> _roadPart;
    engine::LayerMask _groundLayer{0u};
    engine::Ref<Explose> _explose;
    engine::Ref<engine::Transform> _explosePoint;
    engine::Ref<engine::Transform> _exploseFxPosition;
    int _damage = 5;
    float _radius = 5.0f;
    float _power = 500.0f;
    float _wiggleSpeed = 0.3f;
    float minAmplitude = 0.3f;
    float maxAmplitude = 1.0f;
    float _wiggleMoveSpeed = 0.6f;
    float leftOffset = -5.0f;
    float rightOffset = 5.0f;
    float backOffset = -5.0f;
    float forwardOffset = 5.0f;
    ::FightPosition _fightPosition;
    engine::Ref<engine::Rigidbody> _rb;
    engine::RoutineHandle _wiggleCor;
    engine::RoutineHandle _rotateCor;
    glm::quat _startDirection{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _startPosition{0.0f};
    engine::Ref<WheelRotate> _wheelRotate;
    glm::vec3 _targetPosition{0.0f};
    glm::quat _targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The parts' type completes the reflection of the part lists above; it names RoadCar in turn.
#include "game/road/CarPart.h"  // NOLINT(misc-header-include-cycle)
