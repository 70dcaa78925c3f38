/*
 * Forwards a component's calls to the parts that do the work: its GameObject for name, transform
 * and active state, Lifecycle for enabling, and the engine's scheduler for routines. The engine is
 * reached through the object and its scene, so these calls need _gameObject set and cannot be made
 * from a constructor.
 */
#include "engine/core/Component.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

// Routines must be stopped before deletion, as the scheduler would otherwise keep entries for a
// dead owner.
Component::~Component() {
    assert(_routineHead == NO_SLOT && "Component deleted with routines still running");
}

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

const std::string& Component::Name() const {
    return _gameObject->Name();
}

void Component::SetEnabled(bool enabled) {
    Lifecycle::SetEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetEngine().Routines().StopAll(*this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return GetEngine().Routines().IsRunning(handle);
}

Engine& Component::GetEngine() const {
    return _gameObject->GetScene().GetEngine();
}

const Time& Component::GetTime() const {
    return GetEngine().GetTime();
}

}  // namespace engine
