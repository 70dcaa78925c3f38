#pragma once

// A component that wants to know when its object is handed out by a pool or given back.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    // After the copy is active and placed.
    virtual void OnSpawn() = 0;
    // After the copy has been deactivated.
    virtual void OnDespawn() = 0;
};
