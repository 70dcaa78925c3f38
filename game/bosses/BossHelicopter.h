#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/bosses/Boss.h"
#include "game/bosses/HelicopterBlades.h"
#include "game/bosses/HelicopterShoot.h"
#include "game/enemies/Enemy.h"
#include "game/projectiles/Explose.h"

// The helicopter boss. Started by its wave, it climbs to its hover point and bobs there, turning
// its left side and then its right side to the fight so that its two gunners can shoot in turn;
// only once both are dead does it face forward, open fire and take hits. The first hit swaps in
// the damaged model, the second makes it smoke, the third drops it; it explodes once it falls
// below the height of `_destroyPosition`, or where it lies if something stops its fall.
class BossHelicopter : public Boss {
    QUIVER_COMPONENT(BossHelicopter)

public:
    static void Reflect(auto& type) {
        Boss::Reflect(type);
        type.Field("_wiggleSpeed", &BossHelicopter::_wiggleSpeed)
            .Field("minAmplitude", &BossHelicopter::minAmplitude)
            .Field("maxAmplitude", &BossHelicopter::maxAmplitude)
            .Field("_flyPosition", &BossHelicopter::_flyPosition)
            .Field("_destroyPosition", &BossHelicopter::_destroyPosition)
            .Field("_flySpeed", &BossHelicopter::_flySpeed)
            .Field("_speedRotate", &BossHelicopter::_speedRotate)
            .Field("_explose", &BossHelicopter::_explose)
            .Field("_damage", &BossHelicopter::_damage)
            .Field("_radius", &BossHelicopter::_radius)
            .Field("_power", &BossHelicopter::_power)
            .Field("_timeBeforeSmoke", &BossHelicopter::_timeBeforeSmoke)
            .Field("_smoke", &BossHelicopter::_smoke)
            .Field("_helicopterShoot", &BossHelicopter::_helicopterShoot)
            .Field("_blades", &BossHelicopter::_blades)
            .Field("_miniBlades", &BossHelicopter::_miniBlades)
            .Field("_helicopter", &BossHelicopter::_helicopter)
            .Field("_leftPassanger", &BossHelicopter::_leftPassanger)
            .Field("_rightPassanger", &BossHelicopter::_rightPassanger)
            .Field("normalModel", &BossHelicopter::normalModel)
            .Field("destroyModel", &BossHelicopter::destroyModel);
    }

    static constexpr float ARRIVAL_DISTANCE = 0.1f;
    static constexpr float FACING_TOLERANCE_DEGREES = 1.0f;
    static constexpr float IMMUNITY_TIME = 0.5f;
    static constexpr float WIGGLE_PERIOD = 1.0f;
    // A fall that something stops: the body counts as at rest below this speed (m/s) for
    // REST_TIME seconds; a fall that lasts FALL_TIMEOUT seconds ends in the explosion anyway.
    static constexpr float REST_SPEED = 0.3f;
    static constexpr float REST_TIME = 0.5f;
    static constexpr float FALL_TIMEOUT = 4.0f;

    void StartAggro() override;
    void Dead() override;
    void DeadFinish() override;
    using Boss::GetDamage;
    void GetDamage(int damage, bool byArrow) override;
    void Freeze(float time, bool byArrow) override;

    int HitCount() const { return hitCount; }
    bool Invulnerable() const { return _invulnerability; }
    bool Explosed() const { return _explosed; }
    engine::Transform* Body() const { return _helicopter.Get(); }
    Enemy* LeftPassanger() const { return _leftPassanger.Get(); }
    Enemy* RightPassanger() const { return _rightPassanger.Get(); }
    engine::Transform* DestroyPosition() const { return _destroyPosition.Get(); }
    engine::Transform* FlyPosition() const { return _flyPosition.Get(); }
    bool HasExplose() const { return _explose.Get() != nullptr; }
    engine::GameObject* NormalModel() const { return normalModel.Get(); }
    engine::GameObject* DestroyModel() const { return destroyModel.Get(); }
    const glm::vec3& TargetPosition() const { return _targetPosition; }
    const glm::vec3& RightPosition() const { return rightPosition; }
    const glm::vec3& LeftPosition() const { return leftPosition; }
    const glm::vec3& ForwardPosition() const { return forwardPosition; }

private:
    engine::Routine FlyUp();
    engine::Routine RotateToDirection(float sign);
    void LeftPassangerDied(Aggressor& passenger);
    void RightPassangerDied(Aggressor& passenger);
    void StartTurn(float sign);
    // The turn that starts the first phase whose gunner still lives: 1 for the left gunner, -1
    // for the right one, 0 (face forward) when both are dead.
    float FirstLivingGunnerSign() const;
    static void Detach(Enemy* passenger);
    static std::string_view PhaseOf(float sign);
    engine::Routine ChangeModelWait(float time);
    engine::Routine StartSmoke();
    void Fall();
    engine::Routine ReturnVulnerability();
    engine::Routine CheckPosition();
    void ChangeModel();
    engine::Routine Wiggle();
    engine::Routine WigglePosition(glm::vec3 startPosition);
    glm::vec3 ExplosionPoint() const;

    float _wiggleSpeed = 0.3f;
    float minAmplitude = 0.3f;
    float maxAmplitude = 1.0f;
    engine::Ref<engine::Transform> _flyPosition;
    engine::Ref<engine::Transform> _destroyPosition;
    float _flySpeed = 1.0f;
    float _speedRotate = 1.0f;
    engine::Ref<Explose> _explose;
    int _damage = 5;
    float _radius = 5.0f;
    float _power = 500.0f;
    bool _explosed = false;
    float _timeBeforeSmoke = 0.0f;
    engine::Ref<engine::ParticleSystem> _smoke;
    engine::RoutineHandle _smokeCor;
    engine::Ref<HelicopterShoot> _helicopterShoot;
    engine::Ref<HelicopterBlades> _blades;
    engine::Ref<HelicopterBlades> _miniBlades;
    engine::Ref<engine::Transform> _helicopter;
    engine::Ref<Enemy> _leftPassanger;
    engine::Ref<Enemy> _rightPassanger;
    engine::Ref<engine::GameObject> normalModel;
    engine::Ref<engine::GameObject> destroyModel;
    glm::vec3 rightPosition{1, 0, 0};
    glm::vec3 leftPosition{-1, 0, 0};
    glm::vec3 forwardPosition{0, 0, 1};
    engine::Ref<engine::Rigidbody> _rb;
    // Where the death explosion goes when the fall ended above the explosion height.
    glm::vec3 _explosePoint{0.0f};
    bool _cameToRest = false;
    // A gunner's death in the climb turns nothing: the climb's end starts the phase.
    bool _climbing = false;
    engine::RoutineHandle _rotationCor;
    int hitCount = 0;
    bool _invulnerability = false;
    glm::vec3 _targetPosition{0.0f};
};
