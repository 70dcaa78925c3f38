/*
 * Gives each physics test a fresh engine and physics world, short builders for bodies and
 * colliders, and a component that records contacts. Builders put objects in the world at world
 * positions, `Frames` ticks the engine, and `ContactLog` stores what its hooks receive during
 * those ticks. The layer matrix and the contact lines are shared by the whole process, so the
 * fixture resets them around each test.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

// Contact hooks as "receiver:hook:other" lines, shared by every ContactLog of a test.
inline std::vector<std::string>& ContactLines() {
    // One list per process, as the function is inline; it keeps growing until the fixture's
    // constructor clears it.
    static std::vector<std::string> lines;
    return lines;
}

// Records the contact hooks of its object and runs `onContact` (if set) after recording.
class ContactLog : public Component {
    QUIVER_COMPONENT(ContactLog)

public:
    // Runs last in a hook, so it already finds the new entry in the lists below.
    std::function<void(ContactLog& self, GameObject& other)> onContact;
    std::vector<Collision> collisions;
    // `points[i]` holds copies of the contacts of `collisions[i]`, so they can be read after the
    // hook has returned.
    std::vector<std::vector<ContactPoint>> points;
    // Not owned: an entry is usable only while its collider lives.
    std::vector<Collider*> triggers;

protected:
    void OnCollisionEnter(const Collision& collision) override {
        collisions.push_back(collision);
        points.emplace_back(collision.contacts.begin(), collision.contacts.end());
        // Gives a line such as "Crate:collision:Ground".
        ContactLines().push_back(Name() + ":collision:" + collision.gameObject->Name());
        if (onContact) {
            onContact(*this, *collision.gameObject);
        }
    }
    void OnTriggerEnter(Collider& other) override {
        triggers.push_back(&other);
        ContactLines().push_back(Name() + ":trigger:" + other.Name());
        if (onContact) {
            onContact(*this, other.GetGameObject());
        }
    }
};

// An engine with a physics world, and builders for bodies and colliders in its active scene.
class PhysicsFixture : public ::testing::Test {
protected:
    // `engine` and `physics` are already built when this body runs; it clears what an earlier test
    // left.
    PhysicsFixture() {
        Layers::Reset();
        ContactLines().clear();
    }
    ~PhysicsFixture() override { Layers::Reset(); }

    // The parent is set before the position, and the position is in world space: {0, 2, 5} under a
    // parent at {0, 0, 5} becomes {0, 2, 0} locally.
    GameObject& Object(const std::string& name, const glm::vec3& position, Transform* parent = nullptr) {
        GameObject& object = CreateGameObject(name, parent);
        object.GetTransform().SetPosition(position);
        return object;
    }

    // A static box: a collider with no body.
    GameObject& StaticBox(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
        GameObject& object = Object(name, position);
        object.AddComponent<BoxCollider>().SetSize(size);
        return object;
    }

    // A dynamic box of `mass` kilograms.
    Rigidbody& DynamicBox(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                          float mass = 1.0f) {
        GameObject& object = Object(name, position);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetMass(mass);
        object.AddComponent<BoxCollider>().SetSize(size);
        return body;
    }

    // The mass stays at the `Rigidbody` default.
    Rigidbody& DynamicSphere(const std::string& name, const glm::vec3& position, float radius) {
        GameObject& object = Object(name, position);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        object.AddComponent<SphereCollider>().SetRadius(radius);
        return body;
    }

    // Its top face is at y = -0.5 + 0.5 = 0, so a resting body's height is its own half height.
    GameObject& Ground() { return StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Tick();
        }
    }

    Engine engine;
    // Declared after `engine`, which it refers to, and so destroyed before it.
    PhysicsWorld physics{engine};
};

}  // namespace engine::test
