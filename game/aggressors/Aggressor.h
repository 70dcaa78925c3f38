#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/waves/Wave.h"

// Anything that fights the hero within a wave (enemies, bosses): the life-cycle flags and the
// three events through which its wave learns that it was hit or died. Kinds override the virtual
// steps; the wave counts an aggressor as gone only through OnDead, raised once by Dead().
class Aggressor : public engine::Component {
    QUIVER_COMPONENT(Aggressor)

public:
    static void Reflect(auto& type) {
        type.Field("_specialConditionsToAggro", &Aggressor::_specialConditionsToAggro);
    }

    engine::Event<Aggressor&> OnDead;
    engine::Event<> OnStartAggro;
    engine::Event<> OnGetDamage;

    virtual void DeactiveAggressor() { _isActive = false; }
    virtual void StartFight() {}
    // Turns hostile, unless dead or waiting for conditions of the kind's own.
    virtual void StartAggro();
    virtual void Attack() {}
    virtual void Dead();
    virtual void DeadFinish() {}
    virtual void GetDamage();

    // Whether the hero's aim may still pick `object` as a target: not once the aggressor it belongs
    // to (on it or above it) is dead. Its colliders stay, so arrows already flying still hit it.
    static bool IsAimable(const engine::GameObject& object);

    void InitWave(Wave* wave) { _currentWave = wave; }
    // StartFight now, StartAggro after a random wait of up to `time` seconds of game time.
    void WaitAndStartAggro(float time);

    bool IsDead() const { return _isDead; }
    bool IsAttacked() const { return _isAttacked; }
    bool IsActive() const { return _isActive; }
    Wave* CurrentWave() const { return _currentWave.Get(); }
    bool SpecialConditionsToAggro() const { return _specialConditionsToAggro; }
    // Holds StartAggro back while set (a rider waits for his car to reach its place).
    void SetSpecialConditionsToAggro(bool wait) { _specialConditionsToAggro = wait; }

protected:
    engine::Routine WaitForStartAggro(float time);

    bool _isDead = false;
    bool _isAttacked = false;
    bool _isActive = true;
    engine::Ref<Wave> _currentWave;
    bool _specialConditionsToAggro = false;
};
