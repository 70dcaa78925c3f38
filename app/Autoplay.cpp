#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldType.h"
#include "engine/core/Rotation.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/aggressors/Aggressor.h"
#include "game/aggressors/AggressorWave.h"
#include "game/bosses/BossCar.h"
#include "game/bosses/BossHelicopter.h"
#include "game/bosses/BossTank.h"
#include "game/bosses/DriverPart.h"
#include "game/bosses/Vehicle.h"
#include "game/core/GameLoop.h"
#include "game/enemies/EnemyPart.h"
#include "game/interactive/ArrowBox.h"
#include "game/interactive/Dynamite.h"
#include "game/player/Control.h"
#include "game/player/ControlSystem.h"
#include "game/player/Player.h"
#include "game/player/PlayerShoot.h"
#include "game/road/CarPart.h"
#include "game/road/DeadCarPart.h"
#include "game/road/RoadCar.h"
#include "game/waves/WaveController.h"

namespace quiver {
namespace {

// The buttons a player presses to get on with the game, as (screen component, its field naming
// the button; no field: the component sits on the button itself). The bot leaves every other
// button alone (links, settings, restart, developer).
struct ScreenButton {
    std::string_view component;
    std::string_view field;
};
constexpr ScreenButton SCREEN_BUTTONS[] = {
    {"PolicyPopup", "acceptButton"},
    {"AdPlaceholder", "closeButton"},
    {"WinScreen", "button"},
    {"LoseScreen", "button"},
    {"Tutorial", "button"},
    {"WeaponShopButton", ""},
};

// Rank of a target: lower goes first.
constexpr int RANK_DYNAMITE_IN_REACH = 0;
constexpr int RANK_PROP = 1;
constexpr int RANK_HEAD = 2;
constexpr int RANK_BODY = 3;

// How long the crosshair may rest on a target with the bow ready and not firing (something
// stands in front of it) before the bot tries another, and how long it leaves that one alone.
constexpr double NOT_FIRING_SECONDS = 0.8;
constexpr double BLOCKED_SECONDS = 2.5;
// A target held this long without dying is left for a while.
constexpr double NO_PROGRESS_SECONDS = 8.0;
// With no target left, the finger lifts after this long (one may still come).
constexpr double NO_TARGET_LIFT_SECONDS = 0.6;
// A drag waits for the view to settle at most this long before looking again.
constexpr double SETTLE_SECONDS = 0.6;
// Margin kept from the edge bands that turn the view by themselves, in pixels.
constexpr float GRIP_MARGIN = 16.0f;

// The value of a designer field, read through reflection, or null when the component has no
// field of that name and kind: the bot reads the tuning it would learn by feel.
float FloatField(const engine::Component& component, std::string_view name, float fallback) {
    const engine::ComponentType& type = component.Type();
    for (const engine::Field& field : type.fields) {
        if (field.name == name && field.type->kind == engine::FieldKind::Float) {
            return *static_cast<const float*>(field.Address(type.FieldOwner(const_cast<engine::Component&>(component))));
        }
    }
    return fallback;
}

engine::GameObject* RefFieldObject(const engine::Component& component, std::string_view name) {
    const engine::ComponentType& type = component.Type();
    for (const engine::Field& field : type.fields) {
        if (field.name == name && field.type->kind == engine::FieldKind::ObjectRef) {
            engine::Object* object =
                field.type->getRef(field.Address(type.FieldOwner(const_cast<engine::Component&>(component))));
            if (auto* gameObject = dynamic_cast<engine::GameObject*>(object)) {
                return gameObject;
            }
            if (auto* part = dynamic_cast<engine::Component*>(object)) {
                return &part->GetGameObject();
            }
            return nullptr;
        }
    }
    return nullptr;
}

engine::Transform* RefFieldTransform(const engine::Component& component, std::string_view name) {
    engine::GameObject* object = RefFieldObject(component, name);
    return object != nullptr ? &object->GetTransform() : nullptr;
}

// Whether `object` is the button one of the screens above it names.
bool IsScreenButton(const engine::GameObject& object) {
    for (const engine::Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        const engine::GameObject& holder = at->GetGameObject();
        for (size_t i = 0; i < holder.ComponentCount(); ++i) {
            const engine::Component& component = holder.GetComponentAt(i);
            for (const ScreenButton& row : SCREEN_BUTTONS) {
                if (component.Type().name != row.component) {
                    continue;
                }
                if (row.field.empty() ? &holder == &object : RefFieldObject(component, row.field) == &object) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Roughly how far the collider reaches from its centre across the view, in metres.
float ColliderRadius(const engine::Collider& collider) {
    const glm::vec3 scale = glm::abs(collider.GetGameObject().GetTransform().LossyScale());
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        const glm::vec3 size = box->Size() * scale;
        return 0.5f * std::min(size.x, size.y);
    }
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        return sphere->Radius() * std::max({scale.x, scale.y, scale.z});
    }
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
        return capsule->Radius() * std::max(scale.x, scale.z);
    }
    return 0.2f;
}

glm::vec3 ColliderCentre(const engine::Collider& collider) {
    return collider.GetGameObject().GetTransform().TransformPoint(collider.ShapeCenter());
}

// Into (-180, 180].
float Signed(float degrees) {
    float angle = std::fmod(degrees, 360.0f);
    if (angle > 180.0f) {
        angle -= 360.0f;
    } else if (angle <= -180.0f) {
        angle += 360.0f;
    }
    return angle;
}

// The first collider on `object` or below it that an arrow can hit.
engine::Collider* SolidCollider(const engine::GameObject& object, std::vector<engine::Collider*>& scratch) {
    object.GetComponentsInChildren(scratch);
    for (engine::Collider* collider : scratch) {
        if (!collider->IsTrigger() && collider->IsActiveAndEnabled()) {
            return collider;
        }
    }
    return nullptr;
}

// The wave the hero fights at, or walks to: read, not asked for (asking moves the game on).
Wave* CurrentWave(const WaveController& controller) {
    for (const engine::Ref<Wave>& ref : controller.Waves()) {
        const Wave* wave = ref.Get();
        if (wave != nullptr && wave->State() == WaveState::Current && !wave->AlreadyActivated()) {
            return ref.Get();
        }
    }
    const auto& waves = controller.Waves();
    for (size_t i = static_cast<size_t>(std::max(controller.CurrentWaveId(), 0)); i < waves.size(); ++i) {
        if (Wave* wave = waves[i].Get(); wave != nullptr && !wave->AlreadyActivated()) {
            return wave;
        }
    }
    return nullptr;
}

}  // namespace

Autoplay::Autoplay(engine::Engine& engine, Mode mode, uint64_t seed)
    : _engine(engine), _mode(mode), _random(seed ^ 0x9e3779b97f4a7c15ull) {
    _queued.reserve(16);
    _windowEvents.reserve(64);
    _candidates.reserve(32);
    _blocked.reserve(16);
    _aggressors.reserve(32);
    _props.reserve(32);
    _roadCars.reserve(16);
    _colliders.reserve(32);
    _engine.AddSystem(*this);
}

Autoplay::~Autoplay() {
    _engine.RemoveSystem(*this);
}

double Autoplay::Reaction() {
    // splitmix64
    _random += 0x9e3779b97f4a7c15ull;
    uint64_t z = _random;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    const double unit = static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    return MIN_REACTION + 0.1 * unit;
}

void Autoplay::PollEvents(std::vector<engine::InputEvent>& events) {
    if (_passThrough != nullptr) {
        _windowEvents.clear();
        _passThrough->PollEvents(_windowEvents);
        for (const engine::InputEvent& event : _windowEvents) {
            using Type = engine::InputEvent::Type;
            if (event.type == Type::KeyDown || event.type == Type::KeyUp) {
                events.push_back(event);
            }
        }
    }
    events.insert(events.end(), _queued.begin(), _queued.end());
    _queued.clear();
}

void Autoplay::Down(glm::vec2 position) {
    _down = true;
    _position = glm::round(position);
    _goal = _position;
    _queued.push_back({engine::InputEvent::Type::FingerDown, 0, _position, engine::KeyCode::None});
}

void Autoplay::Up() {
    if (_down) {
        _queued.push_back({engine::InputEvent::Type::FingerUp, 0, _position, engine::KeyCode::None});
    }
    _down = false;
    _tapping = false;
    _onTargetSince = -1.0;
}

void Autoplay::MoveTowardsGoal(float seconds) {
    if (!_down || _position == _goal) {
        return;
    }
    const glm::vec2 gap = _goal - _position;
    const float length = glm::length(gap);
    const float step = _speed * seconds;
    _position = length <= step ? _goal : glm::round(_position + gap * (step / length));
    _queued.push_back({engine::InputEvent::Type::FingerMove, 0, _position, engine::KeyCode::None});
}

void Autoplay::Observe() {
    const engine::Time& time = _engine.GetTime();
    const double now = time.RealTime();
    MoveTowardsGoal(time.UnscaledDeltaTime());
    // A frame that is drawn has just laid out what it shows; a headless frame lays nothing out
    // but for pointer happenings, so the bot lays it out to see it (fitting the screen canvases
    // and collecting, as the next pointer happening would: nothing the game reads). Buttons and
    // the place the finger goes down are looked up in that.
    if (engine::UiSystem* ui = _engine.System<engine::UiSystem>(); ui != nullptr && !ui->DrawListWanted()) {
        ui->Refresh();
    }
    if (PressButtons(now)) {
        return;
    }
    if (_mode == Mode::Idle) {
        if (_down) {
            Up();
        }
        return;
    }
    Fight(now);
}

bool Autoplay::PressButtons(double now) {
    if (_tapping) {
        if (now >= _liftAt) {
            Up();
        }
        return true;
    }
    engine::UiSystem* ui = _engine.System<engine::UiSystem>();
    if (ui == nullptr) {
        return false;
    }
    const engine::GameObject* found = nullptr;
    glm::vec2 centre{0.0f};
    for (const engine::UiElement& element : ui->Elements()) {
        if (element.graphic == nullptr || element.rect == nullptr || element.worldSpace || element.group.alpha < 0.5f ||
            !element.group.interactable) {
            continue;
        }
        const engine::GameObject& object = element.graphic->GetGameObject();
        const engine::Button* button = object.GetComponent<engine::Button>();
        if (button == nullptr || !button->IsInteractable() || !IsScreenButton(object)) {
            continue;
        }
        const auto corners = element.rect->WorldCorners();
        const glm::vec2 middle = 0.25f * glm::vec2(corners[0] + corners[1] + corners[2] + corners[3]);
        // Only where it can be seen and pressed: not under another screen or the fader.
        const engine::Graphic* hit = ui->HitTest(middle);
        if (hit == nullptr) {
            continue;
        }
        const engine::GameObject& hitObject = hit->GetGameObject();
        if (&hitObject != &object && !hitObject.GetTransform().IsChildOf(object.GetTransform())) {
            continue;
        }
        found = &object;
        centre = middle;
        break;
    }
    if (found == nullptr) {
        _seenButton = {};
        return false;
    }
    if (_down) {
        Up();  // A player lets go of the aim to tap.
        return true;
    }
    if (_seenButton.Get() != found) {
        _seenButton = const_cast<engine::GameObject*>(found);
        _buttonSeenAt = now;
        // A screen is read before it is tapped.
        _buttonReaction = Reaction() + 0.15;
    }
    if (now >= _buttonSeenAt + _buttonReaction && now >= _nextTapAt) {
        Down(centre);
        _tapping = true;
        _liftAt = now + 0.5 * Reaction();
        // A button that stays after a tap (it was not ready) is tapped again, not at once.
        _nextTapAt = now + 1.0;
    }
    return true;
}

bool Autoplay::IsBlocked(const engine::Collider& collider, double now) const {
    for (const Blocked& blocked : _blocked) {
        if (blocked.collider.Get() == &collider && now < blocked.until) {
            return true;
        }
    }
    return false;
}

void Autoplay::Block(const engine::Collider& collider, double until) {
    for (Blocked& blocked : _blocked) {
        if (blocked.collider.Get() == nullptr || blocked.collider.Get() == &collider) {
            blocked = {engine::Ref<engine::Collider>(const_cast<engine::Collider*>(&collider)), until};
            return;
        }
    }
    _blocked.push_back({engine::Ref<engine::Collider>(const_cast<engine::Collider*>(&collider)), until});
}

Autoplay::AimError Autoplay::ErrorTo(const engine::Collider& collider) const {
    AimError error;
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return error;
    }
    const engine::Transform& view = camera->GetGameObject().GetTransform();
    const glm::vec3 local = glm::inverse(view.Rotation()) * (ColliderCentre(collider) - view.Position());
    const float across = std::hypot(local.x, local.z);
    error.yaw = glm::degrees(std::atan2(local.x, local.z));
    error.pitch = glm::degrees(std::atan2(local.y, across));
    error.distance = glm::length(local);
    error.inFront = local.z > 0.1f;
    const float radius = ColliderRadius(collider);
    error.tolerance = std::max(0.2f, glm::degrees(std::atan(0.5f * radius / std::max(error.distance, 0.1f))));
    return error;
}

bool Autoplay::Reachable(const AimError& error) const {
    if (!error.inFront) {
        return false;
    }
    engine::SceneManager& scenes = _engine.Scenes();
    const Control* control = scenes.FindFirstObjectOfType<Control>();
    const ControlSystem* controlSystem = scenes.FindFirstObjectOfType<ControlSystem>();
    const PlayerShoot* shoot = scenes.FindFirstObjectOfType<PlayerShoot>();
    if (shoot != nullptr && error.distance > FloatField(*shoot, "_distance", 35.0f) + 2.0f) {
        return false;
    }
    const engine::Transform* pivot = controlSystem != nullptr ? RefFieldTransform(*controlSystem, "holder") : nullptr;
    if (control == nullptr || pivot == nullptr) {
        return true;
    }
    const glm::vec3 euler = engine::Transform::ToEuler(pivot->LocalRotation());
    const float yaw = Signed(euler.y) + error.yaw;
    const float pitch = Signed(euler.x) - error.pitch;
    constexpr float SLACK = 2.0f;
    return yaw >= FloatField(*control, "leftY", -30.0f) - SLACK && yaw <= FloatField(*control, "rightY", 30.0f) + SLACK &&
           pitch >= -FloatField(*control, "upX", 30.0f) - SLACK && pitch <= -FloatField(*control, "downX", -30.0f) + SLACK;
}

// The armoured car and the tank shrug off arrows anywhere but on the pieces that pass hits on:
// the car's own hull and its driver, the tank's hull and turret. The car's hull is the big
// target, the driver a small one behind it; everything else on them (wheels, the tank's crushing
// volumes) is left alone.
bool Autoplay::AddGroundBossTargets(Aggressor& aggressor, int rank) {
    const bool car = dynamic_cast<const BossCar*>(&aggressor) != nullptr;
    if (!car && dynamic_cast<const BossTank*>(&aggressor) == nullptr) {
        return false;
    }
    engine::GameObject& object = aggressor.GetGameObject();
    const engine::Ref<engine::GameObject> owner(&object);
    object.GetComponentsInChildren(_colliders);
    for (engine::Collider* collider : _colliders) {
        if (collider->IsTrigger() || !collider->IsActiveAndEnabled()) {
            continue;
        }
        const engine::GameObject& piece = collider->GetGameObject();
        if (car && &piece == &object) {
            _candidates.push_back({owner, engine::Ref<engine::Collider>(collider), rank});
        } else if (car && piece.GetComponent<DriverPart>() != nullptr) {
            _candidates.push_back({owner, engine::Ref<engine::Collider>(collider), std::max(rank, RANK_BODY)});
        } else if (const Vehicle* vehicle = piece.GetComponentInParent<Vehicle>();
                   !car && vehicle != nullptr && vehicle->Boss() == &aggressor) {
            _candidates.push_back({owner, engine::Ref<engine::Collider>(collider), rank});
        }
    }
    return true;
}

void Autoplay::AddAggressorTargets(Aggressor& aggressor, int rank) {
    if (AddGroundBossTargets(aggressor, rank)) {
        return;
    }
    engine::GameObject& object = aggressor.GetGameObject();
    engine::Ref<engine::GameObject> owner(&object);
    bool hasParts = false;
    object.GetComponentsInChildren(_colliders);
    for (engine::Collider* collider : _colliders) {
        const EnemyPart* part = collider->GetGameObject().GetComponent<EnemyPart>();
        if (part == nullptr) {
            continue;
        }
        hasParts = true;
        if (collider->IsTrigger() || !collider->IsActiveAndEnabled()) {
            continue;
        }
        if (part->PartType() == EnemyPartType::Head) {
            _candidates.push_back({owner, engine::Ref<engine::Collider>(collider), rank});
        } else if (part->PartType() == EnemyPartType::Body) {
            _candidates.push_back({owner, engine::Ref<engine::Collider>(collider), std::max(rank, RANK_BODY)});
        }
    }
    if (!hasParts) {
        if (engine::Collider* collider = SolidCollider(object, _colliders)) {
            _candidates.push_back({owner, engine::Ref<engine::Collider>(collider), rank});
        }
    }
}

// The cars that have come up beside the hero: their drivers before anyone else, their weak spots
// as their gunners' heads. Cars still waiting down the road are left until they come.
void Autoplay::AddRoadCarTargets(const AggressorWave& wave) {
    wave.GetGameObject().GetComponentsInChildren(_roadCars);
    for (RoadCar* car : _roadCars) {
        if (car->IsDead() || !car->IsSent()) {
            continue;
        }
        if (Enemy* driver = car->Driver(); driver != nullptr && !driver->IsDead()) {
            AddAggressorTargets(*driver, RANK_PROP);
        }
        car->GetGameObject().GetComponentsInChildren(_colliders);
        for (engine::Collider* collider : _colliders) {
            if (collider->IsTrigger() || !collider->IsActiveAndEnabled()) {
                continue;
            }
            const engine::GameObject& holder = collider->GetGameObject();
            const CarPart* part = holder.GetComponentInParent<CarPart>();
            const bool weak = (part != nullptr && part->CriticalPart() && !part->Destroyed()) ||
                              holder.GetComponentInParent<DeadCarPart>() != nullptr;
            if (weak) {
                _candidates.push_back({engine::Ref<engine::GameObject>(&car->GetGameObject()),
                                       engine::Ref<engine::Collider>(collider), RANK_HEAD});
            }
        }
    }
}

// A helicopter takes hits on its body only once it faces the hero after its gunners are dead (a
// late gunner is a head target of his own and goes first); before that arrows on it are wasted.
void Autoplay::AddHelicopterTargets(BossHelicopter& boss) {
    const engine::Transform* body = boss.Body();
    if (!boss.CanGetDamage() || body == nullptr) {
        return;
    }
    engine::Ref<engine::GameObject> owner(&boss.GetGameObject());
    body->GetGameObject().GetComponents(_colliders);
    for (engine::Collider* collider : _colliders) {
        if (!collider->IsTrigger() && collider->IsActiveAndEnabled()) {
            _candidates.push_back({owner, engine::Ref<engine::Collider>(collider), RANK_BODY});
        }
    }
}

bool Autoplay::ChooseTarget(double now, const glm::vec3& aimFrom) {
    (void)aimFrom;
    _candidates.clear();
    engine::SceneManager& scenes = _engine.Scenes();
    const WaveController* controller = scenes.FindFirstObjectOfType<WaveController>();
    Wave* wave = controller != nullptr ? CurrentWave(*controller) : nullptr;
    auto* fight = dynamic_cast<AggressorWave*>(wave);
    if (fight == nullptr) {
        _target = {};
        return false;
    }
    _aggressors.clear();
    for (const engine::Ref<Aggressor>& ref : fight->Agresses()) {
        Aggressor* aggressor = ref.Get();
        if (aggressor != nullptr && !aggressor->IsDead() && aggressor->GetGameObject().ActiveInHierarchy() &&
            Aggressor::IsAimable(aggressor->GetGameObject())) {
            _aggressors.push_back(aggressor);
        }
    }
    fight->GetGameObject().GetComponentsInChildren(_props);
    for (InteractionObjects* prop : _props) {
        engine::GameObject& object = prop->GetGameObject();
        const auto* dynamite = dynamic_cast<const Dynamite*>(prop);
        const bool crate = dynamic_cast<const ArrowBox*>(prop) != nullptr;
        if ((!crate && dynamite == nullptr) || (dynamite != nullptr && dynamite->Exploded()) || !object.ActiveInHierarchy()) {
            continue;
        }
        int rank = -1;
        if (dynamite != nullptr) {
            const float radius = FloatField(*dynamite, "_radius", 0.0f);
            const glm::vec3 at = object.GetTransform().Position();
            for (const Aggressor* aggressor : _aggressors) {
                if (glm::distance(aggressor->GetGameObject().GetTransform().Position(), at) <= radius) {
                    rank = RANK_DYNAMITE_IN_REACH;
                }
            }
        }
        // A crate is a better arrow while there is something to shoot; what stands of the props
        // goes with the wave, so it is used before the last enemy.
        if (rank < 0 && ((crate && !_aggressors.empty()) || _aggressors.size() == 1)) {
            rank = RANK_PROP;
        }
        if (rank < 0) {
            continue;
        }
        if (engine::Collider* collider = SolidCollider(object, _colliders)) {
            _candidates.push_back({engine::Ref<engine::GameObject>(&object), engine::Ref<engine::Collider>(collider), rank});
        }
    }
    for (Aggressor* aggressor : _aggressors) {
        if (auto* helicopter = dynamic_cast<BossHelicopter*>(aggressor)) {
            AddHelicopterTargets(*helicopter);
            continue;
        }
        AddAggressorTargets(*aggressor, RANK_HEAD);
    }
    AddRoadCarTargets(*fight);

    // The best: the lowest rank, then the quickest to turn to. The present target is kept while
    // nothing ranks above it, so the aim does not wander between equals.
    const Target* best = nullptr;
    float bestTurn = 0.0f;
    const Target* present = nullptr;
    for (const Target& candidate : _candidates) {
        const engine::Collider* collider = candidate.collider.Get();
        if (collider == nullptr || IsBlocked(*collider, now)) {
            continue;
        }
        const AimError error = ErrorTo(*collider);
        if (!Reachable(error)) {
            continue;
        }
        if (_target.collider.Get() == collider) {
            present = &candidate;
        }
        const float turn = std::hypot(error.yaw, error.pitch) + 0.2f * error.distance;
        if (best == nullptr || candidate.rank < best->rank || (candidate.rank == best->rank && turn < bestTurn)) {
            best = &candidate;
            bestTurn = turn;
        }
    }
    if (present != nullptr && present->rank <= best->rank) {
        return true;
    }
    if (best == nullptr) {
        _target = {};
        return false;
    }
    _target = *best;
    _targetSince = now;
    _onTargetSince = -1.0;
    _actAt = std::max(_actAt, now + Reaction());
    return true;
}

glm::vec2 Autoplay::ClampToGrip(glm::vec2 point) const {
    const glm::vec2 screen = engine::Screen::Size();
    const Control* control = _engine.Scenes().FindFirstObjectOfType<Control>();
    const float band = control != nullptr ? FloatField(*control, "percentScreenToAutoMove", 0.1f) : 0.1f;
    const glm::vec2 low = band * screen + GRIP_MARGIN;
    const glm::vec2 high = (1.0f - band) * screen - GRIP_MARGIN;
    return glm::clamp(point, low, glm::max(low, high));
}

glm::vec2 Autoplay::GripFor(glm::vec2 drag) const {
    // Down where the whole drag fits, and not on a button (which would take the press).
    const glm::vec2 middle = 0.5f * engine::Screen::Size();
    const glm::vec2 start = ClampToGrip(middle - 0.5f * drag);
    const engine::UiSystem* ui = _engine.System<engine::UiSystem>();
    for (int step = 0; step < 8 && ui != nullptr; ++step) {
        const float shift = 40.0f * static_cast<float>((step + 1) / 2) * (step % 2 == 0 ? 1.0f : -1.0f);
        const glm::vec2 point = ClampToGrip(start + glm::vec2(0.0f, shift));
        if (ui->HitTest(point) == nullptr) {
            return point;
        }
    }
    return start;
}

void Autoplay::Fight(double now) {
    engine::SceneManager& scenes = _engine.Scenes();
    const GameLoop* loop = scenes.FindFirstObjectOfType<GameLoop>();
    const Player* hero = scenes.FindFirstObjectOfType<Player>();
    const engine::Camera* camera = engine::Camera::Main();
    if (loop == nullptr || !loop->IsStartedGame() || !loop->IsActivePlay() || hero == nullptr || hero->IsDead() ||
        camera == nullptr) {
        Up();
        _target = {};
        return;
    }
    const glm::vec3 forward = camera->GetGameObject().GetTransform().Forward();
    const float seconds = std::max(_engine.GetTime().UnscaledDeltaTime(), 1e-4f);
    _viewSpeed = engine::rotation::AngleBetween(_lastViewForward, forward) / seconds;
    _lastViewForward = forward;

    // He cannot shoot while he walks: the finger comes off, and goes down again once he stands.
    const bool walking = hero->IsMoving() || hero->IsMovingPrepare();
    if (walking != _walking) {
        _walking = walking;
        _actAt = std::max(_actAt, now + Reaction());
    }
    if (walking) {
        if (_down && now >= _actAt) {
            Up();
        }
        _target = {};
        return;
    }

    if (!ChooseTarget(now, camera->GetGameObject().GetTransform().Position())) {
        if (_noTargetSince < 0.0) {
            _noTargetSince = now;
        }
        if (_down && now - _noTargetSince >= NO_TARGET_LIFT_SECONDS) {
            Up();
        }
        return;
    }
    _noTargetSince = -1.0;
    const engine::Collider* collider = _target.collider.Get();
    if (now < _actAt || collider == nullptr) {
        return;
    }
    const AimError error = ErrorTo(*collider);
    const Control* control = scenes.FindFirstObjectOfType<Control>();
    const float degreesPerPixel = (control != nullptr ? FloatField(*control, "rotationSensitivity", 8.0f) : 8.0f) / 60.0f;
    const glm::vec2 drag = glm::vec2(error.yaw, error.pitch) / std::max(degreesPerPixel, 1e-3f);
    const bool onTarget = std::hypot(error.yaw, error.pitch) <= error.tolerance;

    if (!_down) {
        Down(GripFor(onTarget ? glm::vec2(0.0f) : drag));
        _dragEndsAt = now;
        return;
    }
    if (now - _targetSince >= NO_PROGRESS_SECONDS) {
        Block(*collider, now + BLOCKED_SECONDS);
        _target = {};
        return;
    }
    if (onTarget) {
        // Hold still: the bow fires by itself once ready and reloaded.
        _goal = _position;
        if (_onTargetSince < 0.0) {
            _onTargetSince = now;
        }
        const PlayerShoot* shoot = hero->GetGameObject().GetComponent<PlayerShoot>();
        const bool bowReady = hero->CanShoot() && hero->ReadyToShoot();
        if (!bowReady || (shoot != nullptr && shoot->IsAiming())) {
            _onTargetSince = now;
        } else if (now - _onTargetSince >= NOT_FIRING_SECONDS) {
            Block(*collider, now + BLOCKED_SECONDS);
            _target = {};
        }
        return;
    }
    _onTargetSince = -1.0;
    if (_position != _goal) {
        return;  // A drag under way.
    }
    if (!ViewSettled() && now - _dragEndsAt < SETTLE_SECONDS) {
        return;
    }
    const glm::vec2 goal = glm::round(_position + drag);
    if (ClampToGrip(goal) != goal) {
        // No room left for this drag: let go and grip again where there is.
        Up();
        _actAt = now + 0.6 * Reaction();
        return;
    }
    _goal = goal;
    _speed = MAX_DRAG_SPEED * static_cast<float>(0.55 + 2.0 * (Reaction() - MIN_REACTION) + 0.25);
    _speed = std::min(_speed, MAX_DRAG_SPEED);
    _dragEndsAt = now + static_cast<double>(glm::length(drag) / _speed);
    _actAt = _dragEndsAt + Reaction();
}

}  // namespace quiver
