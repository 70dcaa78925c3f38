#pragma once

// What arrows, blasts and fire can do to a thing, so they never need to know what they hit. A
// contract is looked up on the one object hit (the object of the body a touched collider belongs
// to, or the collider's own object), never on its parents or children.

// `byArrow` is true only for a hit straight from one of the hero's arrows.
class IDamagable {
public:
    virtual ~IDamagable() = default;
    virtual void GetDamage(int damage, bool byArrow) = 0;
    // Destroys or kills at once, whatever the remaining health.
    virtual void GetCriticalDamage(bool byArrow) = 0;
};

class IFreeze {
public:
    virtual ~IFreeze() = default;
    virtual void Freeze(float time, bool byArrow) = 0;
};

class IBurn {
public:
    virtual ~IBurn() = default;
    virtual void Burn(float time) = 0;
};

class IDeadable {
public:
    virtual ~IDeadable() = default;
    virtual void Dead() = 0;
};
