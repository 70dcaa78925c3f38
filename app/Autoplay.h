#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/platform/InputEventSource.h"

namespace engine {
class Engine;
}

class Aggressor;
class AggressorWave;
class BossHelicopter;
class InteractionObjects;
class RoadCar;

namespace quiver {

// The bot behind `quiver --autoplay`: a player's finger on the touch screen. It plays through
// the input system only, as raw finger events (down, move, up) the next frame folds in, and
// never calls into the game: it looks at the frame just played (where objects, the camera and
// the screens' buttons are, whether the crosshair shows a target) as a player's eyes would, and
// decides where to drag.
//
// At a human pace: every new thing it reacts to (a target, a button, the hero stopping) is
// acted on only after a reaction time of 150 to 250 ms; a drag moves the finger no faster than
// MAX_DRAG_SPEED; after each drag it waits for the view to settle and looks again before
// correcting. Its choices between equally good moves, and its reaction times and speeds, come
// from its own random numbers, seeded apart from the game's, so that the game's dice are not
// touched and each seed plays a little differently.
//
// It takes targets the way a good player would: dynamite with an enemy in its blast first, then
// the wave's crates (a better arrow), then the enemies of the current wave, heads before bodies
// where they have body parts, and bosses where they take damage, only while they do (a
// helicopter's hull after its gunners; on the armoured car and the tank only the pieces that pass
// hits on); the wave's props left standing are used up before its last enemy.
// In a road chase the driver of a car beside the hero goes first (his car swerves off and blows
// up with everyone in it), and a car's weak spots rank with the heads of its gunners.
// It holds still on a target until the bow has fired and reloaded, gives up for a while on one
// the crosshair rests on without the bow firing (hidden behind something), lifts the finger
// while the hero walks, and re-grips (lifts and presses again elsewhere) when a drag would take
// the finger into the edge bands that turn the view by themselves.
//
// It looks in the render step, after the user interface has laid out what it draws and before
// the frame's destroyed objects go (an engine system added after the UI's): what it sees is the
// frame as shown. Its events reach the game when the input system polls at the next frame.
//
// Buttons it presses, by tapping where they are drawn: the consent pop-up's accept, the
// interstitial's close, the result screens' buttons (continue, retry), the tutorial panel's
// accept and, in a weapon shop, the first weapon button it sees. In Idle it presses
// those and never aims, so a level with enemies is lost.
class Autoplay final : public engine::EngineSystem, public engine::InputEventSource {
public:
    enum class Mode { Play, Idle };

    // The finger's fastest drag, in screen pixels per second.
    static constexpr float MAX_DRAG_SPEED = 1200.0f;
    // The fastest reaction to something new, in real seconds.
    static constexpr double MIN_REACTION = 0.15;

    // Adds itself to `engine`, after the systems already there; removes itself when destroyed.
    Autoplay(engine::Engine& engine, Mode mode, uint64_t seed);
    ~Autoplay() override;
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Looks at the frame as drawn and plans the finger for the next one.
    void Render() override { Observe(); }
    void Observe();

    // The finger's events for this frame, after those of `passThrough` (the window) other than
    // its touches and mouse buttons, which would fight the bot's finger.
    void PollEvents(std::vector<engine::InputEvent>& events) override;
    void SetPassThrough(engine::InputEventSource* source) { _passThrough = source; }

private:
    struct Target {
        engine::Ref<engine::GameObject> object;  // What dies or goes off: the aggressor's or the prop's object.
        engine::Ref<engine::Collider> collider;  // Where to aim.
        int rank = 0;  // Lower goes first.
    };
    struct Blocked {
        engine::Ref<engine::Collider> collider;
        double until = 0.0;
    };
    struct AimError {
        float yaw = 0.0f;  // degrees to turn right
        float pitch = 0.0f;  // degrees to look up
        float tolerance = 0.0f;  // degrees off that still covers the target
        float distance = 0.0f;
        bool inFront = false;
    };

    double Reaction();
    bool PressButtons(double now);
    void Fight(double now);
    bool ChooseTarget(double now, const glm::vec3& aimFrom);
    void AddAggressorTargets(Aggressor& aggressor, int rank);
    void AddRoadCarTargets(const AggressorWave& wave);
    // Bosses are aimed at where they take damage, and only while they do.
    void AddHelicopterTargets(BossHelicopter& boss);
    bool AddGroundBossTargets(Aggressor& aggressor, int rank);
    bool IsBlocked(const engine::Collider& collider, double now) const;
    void Block(const engine::Collider& collider, double until);
    AimError ErrorTo(const engine::Collider& collider) const;
    bool Reachable(const AimError& error) const;
    bool ViewSettled() const { return _viewSpeed < 4.0f; }
    glm::vec2 GripFor(glm::vec2 drag) const;
    glm::vec2 ClampToGrip(glm::vec2 point) const;

    void Down(glm::vec2 position);
    void MoveTowardsGoal(float seconds);
    void Up();

    engine::Engine& _engine;
    Mode _mode;
    uint64_t _random;
    engine::InputEventSource* _passThrough = nullptr;
    std::vector<engine::InputEvent> _queued;
    std::vector<engine::InputEvent> _windowEvents;

    // The finger.
    bool _down = false;
    glm::vec2 _position{0.0f};
    glm::vec2 _goal{0.0f};
    float _speed = MAX_DRAG_SPEED;
    bool _tapping = false;
    double _liftAt = 0.0;

    // The screens' buttons.
    engine::Ref<engine::GameObject> _seenButton;
    double _buttonSeenAt = 0.0;
    double _buttonReaction = 0.0;
    double _nextTapAt = 0.0;

    // The fight.
    std::vector<Target> _candidates;
    std::vector<Blocked> _blocked;
    std::vector<Aggressor*> _aggressors;
    std::vector<InteractionObjects*> _props;
    std::vector<RoadCar*> _roadCars;
    std::vector<engine::Collider*> _colliders;
    Target _target;
    double _targetSince = 0.0;
    double _actAt = 0.0;  // nothing new is done before this
    double _onTargetSince = -1.0;
    double _dragEndsAt = 0.0;
    double _noTargetSince = -1.0;
    bool _walking = false;
    glm::vec3 _lastViewForward{0.0f, 0.0f, 1.0f};
    float _viewSpeed = 0.0f;  // degrees per real second the view turned last frame
};

}  // namespace quiver
