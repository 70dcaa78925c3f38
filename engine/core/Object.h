#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// A generational id: the slot of a live object and the generation it was given. A slot is reused
// after its object is destroyed, with a new generation, so an old handle never names a newer object.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation: a default handle names nothing.

    bool operator==(const ObjectHandle&) const = default;
};

// Base of everything that engine::Ref can point at: scene objects and their components.
// Constructing an object gives it a handle; destroying it retires the handle at once, so every
// Ref to it reads as empty from then on. Objects made with new live in ObjectPool blocks, reused
// by later objects of the same size. Single-threaded, like the rest of the engine.
class Object {
public:
    Object();
    virtual ~Object();

    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return _handle; }

    // The live object that a handle names, or null once it has been destroyed.
    static Object* Resolve(ObjectHandle handle);
    static bool IsAlive(ObjectHandle handle) { return Resolve(handle) != nullptr; }

    // Number of live objects, for tests and leak checks.
    static uint32_t LiveCount();

private:
    ObjectHandle _handle;
};

}  // namespace engine
