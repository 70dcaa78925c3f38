#include "game/projectiles/Arrow.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/effects/FxPresenter.h"
#include "game/enemies/EnemyPart.h"
#include "game/player/Player.h"
#include "game/services/MyVibration.h"

void Arrow::Awake() {
    _rb = GetComponent<engine::Rigidbody>();
    _collider = GetComponent<engine::Collider>();
    if (engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(false);  // it rides on the bow without touching anything
    }
}

namespace {

// Game seconds an arrow is given beyond its arc to the aim point, for the arc's last physics step.
constexpr float ARC_MARGIN_SECONDS = 0.05f;

// The unit direction that sends a body leaving `from` at `speed` through `to` while it falls with
// `gravity`: the flatter of the two arcs. Straight at `to` without gravity, or when `to` is out
// of reach at that speed; zero when `to` is `from`. `seconds` is how long the flight to `to` takes.
glm::vec3 LaunchDirection(const glm::vec3& from, const glm::vec3& to, float speed, const glm::vec3& gravity, float& seconds) {
    const glm::vec3 offset = to - from;
    const float length = glm::length(offset);
    seconds = 0.0f;
    if (length < 1e-5f || speed <= 0.0f) {
        return glm::vec3(0.0f);
    }
    const glm::vec3 straight = offset / length;
    seconds = length / speed;
    const float g = glm::length(gravity);
    if (g < 1e-5f) {
        return straight;
    }
    const glm::vec3 down = gravity / g;
    const float height = -glm::dot(offset, down);
    const glm::vec3 across = offset + down * height;
    const float range = glm::length(across);
    const float speed2 = speed * speed;
    const float discriminant = speed2 * speed2 - g * (g * range * range + 2.0f * height * speed2);
    if (range < 1e-4f || discriminant < 0.0f) {
        return straight;
    }
    const float rise = (speed2 - std::sqrt(discriminant)) / (g * range);  // tangent of the angle
    const glm::vec3 direction = glm::normalize(across / range - down * rise);
    seconds = range / (speed * glm::dot(direction, across / range));
    return direction;
}

}  // namespace

void Arrow::StartFly(const glm::vec3& targetPosition, float distance, float speed) {
    engine::Transform& transform = GetGameObject().GetTransform();
    transform.SetParent(nullptr, true);
    if (engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(true);
    }
    // Aimed above the target by as much as the arrow drops on the way, so that it lands where the
    // crosshair is; it still falls on past a target it misses.
    engine::Rigidbody* body = _rb.Get();
    const bool falls = body != nullptr && body->UseGravity() && !body->IsKinematic() && body->Mass() > 0.0f;
    const float launchSpeed = falls ? speed / body->Mass() : speed;
    const glm::vec3 gravity = falls ? engine::Physics::Gravity() : glm::vec3(0.0f);
    float arcSeconds = 0.0f;
    glm::vec3 direction = LaunchDirection(transform.Position(), targetPosition, launchSpeed, gravity, arcSeconds);
    if (falls) {
        // Fixed steps add gravity before they move, which drops a body a further half step of
        // fall per second of flight: aim that much higher.
        const float step = GetEngine().GetTime().FixedDeltaTime();
        const glm::vec3 raised = targetPosition - gravity * (0.5f * step * arcSeconds);
        direction = LaunchDirection(transform.Position(), raised, launchSpeed, gravity, arcSeconds);
    }
    if (direction != glm::vec3(0.0f)) {
        transform.SetRotation(engine::rotation::LookRotation(direction));
    }
    if (body != nullptr) {
        body->AddForce(transform.Forward() * speed, engine::ForceMode::Impulse);
    }
    // A far target on a high arc is not left short by the flight time.
    const float flight = speed > 0.0f ? distance / speed : 0.0f;
    _waitFly = StartRoutine(WaitEndFly(std::max(flight, arcSeconds + ARC_MARGIN_SECONDS)));
}

engine::Routine Arrow::WaitEndFly(float time) {
    co_await engine::WaitGameSeconds(time);
    EndFly();
}

void Arrow::OnCollisionEnter(const engine::Collision& collision) {
    if (_giveDamage) {
        return;
    }
    _giveDamage = true;
    if (engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(false);
    }
    engine::Transform& transform = GetGameObject().GetTransform();
    if (transform.ChildCount() > 0) {
        transform.GetChild(0).GetGameObject().SetActive(false);
    }

    engine::GameObject* hit = collision.gameObject;
    IDamagable* damagable = hit != nullptr ? hit->GetComponent<IDamagable>() : nullptr;
    EnemyPart* part = damagable != nullptr ? hit->GetComponent<EnemyPart>() : nullptr;
    engine::Trace::Event("Arrow", "Contact")
        .Field("object", hit != nullptr ? std::string_view(hit->Name()) : std::string_view())
        .Field("damageable", damagable != nullptr)
        .Field("enemyPart", part != nullptr)
        .Field("head", part != nullptr && part->PartType() == EnemyPartType::Head);

    if (damagable == nullptr) {
        MyVibration::Haptic(MyHapticTypes::LightImpact);
        EffectBeforeDie();
        GetCollision(collision);
        EndFly();
        return;
    }
    if (Player* hero = Player::Existing()) {
        hero->SetHitCount(hero->HitCount() + 1);
    }
    FxPresenter* effects = FxPresenter::Existing();
    const glm::vec3 position = transform.Position();
    if (part == nullptr) {
        if (effects != nullptr) {
            effects->SpawnEnemyHitFx(position, engine::rotation::IDENTITY);
        }
        GiveDamage(*damagable, false, false);
        MyVibration::Haptic(MyHapticTypes::Selection);
        EffectBeforeDie();
        GetCollision(collision);
        EndFly();
        return;
    }
    StopRoutine(_waitFly);
    if (part->PartType() == EnemyPartType::Head) {
        _headshot = true;
        if (effects != nullptr) {
            effects->SpawnEnemyHeadshotFx(position, engine::rotation::IDENTITY);
        }
    } else if (effects != nullptr) {
        effects->SpawnEnemyHitFx(position, engine::rotation::IDENTITY);
    }
    _waitFly = StartRoutine(WaitEndFly(LingerTime()));
    GiveDamage(*damagable, true, _headshot);
    MyVibration::Haptic(MyHapticTypes::Selection);
    EffectBeforeDie();
    GetCollision(collision);
}

float Arrow::LingerTime() {
    const Player* hero = Player::Existing();
    return hero != nullptr ? hero->TimeLookAtEnemyDie() : 0.75f;
}

void Arrow::GiveDamage(IDamagable& damagable, bool enemy, bool headshot) {
    (void)enemy;
    (void)headshot;
    damagable.GetDamage(damage, true);
}

void Arrow::EndFly() {
    if (_flyEnded) {
        return;
    }
    _flyEnded = true;
    engine::Trace::Event("Arrow", "OnEndFly").Field("headshot", _headshot);
    OnEndFly.Raise(_headshot);
    engine::Destroy(&GetGameObject());
}
