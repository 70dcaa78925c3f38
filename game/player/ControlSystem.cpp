/*
 * Turns the camera pivot through one routine slot, rotCor, shared by the drag and the return to
 * the start view, so starting either replaces the other. Update only reacts to touch phases; the
 * running routine reads the pointer itself each frame. _down remembers a held finger so that a
 * finished return can hand over to a new drag, and _finish closes Update once the game has ended.
 */
#include "game/player/ControlSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Rotation.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameLoop.h"
#include "game/player/Control.h"
#include "game/player/Player.h"

void ControlSystem::Awake() {
    if (Player* hero = Player::Existing()) {
        hero->OnStartMoving.Subscribe<&ControlSystem::StopCameraControl>(this);
    }
    if (GameLoop* loop = GameLoop::Instance()) {
        loop->OnEndGame.Subscribe<&ControlSystem::StopCameraControlAtFinish>(this);
    }
    // Taken before a drag can turn the pivot; with no pivot the default forward (0, 0, 1) stays.
    if (const engine::Transform* pivot = holder.Get()) {
        startDirection = pivot->Forward();
    }
}

void ControlSystem::Update() {
    if (_finish || holder.Get() == nullptr) {
        return;
    }
    // Before the level has started (the consent pop-up is up) a touch is not the game's.
    if (const GameLoop* loop = GameLoop::Existing(); loop != nullptr && (loop->IsTutorial() || !loop->IsStartedGame())) {
        return;
    }
    if (engine::UiSystem* ui = engine::Engine::CurrentSystem<engine::UiSystem>();
        ui != nullptr && ui->Events().CurrentSelectedGameObject() != nullptr) {
        return;
    }
    if (engine::Input::TouchCount() == 0) {
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        _down = true;
        // The slot may still hold a return to the start view, which would fight the drag over the
        // pivot's rotation.
        StopRoutine();
        rotCor = StartRoutine(RotateByMouse(holder));
        engine::Trace::Event("ControlSystem", "ToFightingStance");
        ToFightingStance.Raise();
    }
    // A touch the system takes away ends the drag and the stance like a lifted finger.
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
        // Cleared so that a later return to the start view does not resume a drag without a
        // finger.
        _down = false;
        StopRoutine();
        engine::Trace::Event("ControlSystem", "OutFightingStance");
        OutFightingStance.Raise();
    }
}

void ControlSystem::StopRoutine() {
    if (rotCor.IsSet()) {
        Component::StopRoutine(rotCor);
        rotCor = {};
    }
}

// The first touch wins over the mouse; z is always 0, so pointer differences stay in the screen
// plane.
glm::vec3 ControlSystem::PointerPosition() const {
    if (engine::Input::TouchCount() > 0) {
        const glm::vec2 position = engine::Input::GetTouch(0).position;
        return {position.x, position.y, 0.0f};
    }
    const glm::vec3 mouse = engine::Input::MousePosition();
    return {mouse.x, mouse.y, 0.0f};
}

engine::Routine ControlSystem::RotateByMouse(engine::Ref<engine::Transform> rotTr) {
    if (const engine::Transform* pivot = rotTr.Get()) {
        targetRotate = pivot->LocalRotation();
    }
    // Seeded with the present position so that the first frame sees no movement; otherwise the
    // view would jump by the gap between this touch and the previous drag.
    lastMousePosition = PointerPosition();
    // The pivot and the tuning are read afresh every frame: either may be destroyed while the
    // drag waits.
    while (engine::Transform* pivot = rotTr.Get()) {
        const glm::vec3 pointer = PointerPosition();
        const glm::vec3 angles = Control::Instance()->CalculateRotate(targetRotate, pointer, lastMousePosition);
        lastMousePosition = pointer;
        // The drag accumulates in targetRotate, not in the pivot, so movement is not lost while
        // the pivot lags behind.
        targetRotate = engine::Transform::FromEuler(angles);
        // Unscaled time keeps the aim equally quick in slow motion. With _lerpSpeed 1 and a frame
        // of 0.02 s, blend is 0.02: the pivot covers 2% of the remaining turn.
        const float blend = GetEngine().GetTime().UnscaledDeltaTime() * _lerpSpeed;
        pivot->SetLocalRotation(engine::rotation::Lerp(pivot->LocalRotation(), targetRotate, blend));
        co_await engine::WaitNextFrame();
    }
}

void ControlSystem::StopCameraControl() {
    StopRoutine();
    rotCor = StartRoutine(RotateToStartView());
}

void ControlSystem::StopCameraControlAtFinish() {
    // Set before the return starts, so that no later touch can begin a drag over it.
    _finish = true;
    StopCameraControl();
}

engine::Routine ControlSystem::RotateToStartView() {
    while (true) {
        engine::Transform* pivot = holder.Get();
        if (pivot == nullptr) {
            co_return;
        }
        // The tolerance ends the loop close to the start direction instead of waiting for an exact
        // match.
        if (engine::rotation::AngleBetween(pivot->Forward(), startDirection) <= 0.1f) {
            break;
        }
        const glm::vec3 forward = engine::rotation::RotateTowards(pivot->Forward(), startDirection,
                                                                  GetEngine().GetTime().UnscaledDeltaTime());
        pivot->SetRotation(engine::rotation::LookRotation(forward));
        co_await engine::WaitNextFrame();
    }
    if (_down) {
        StopRoutine();
        rotCor = StartRoutine(RotateByMouse(holder));
    }
}
