#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using ::testing::IsEmpty;

class JointTest : public PhysicsFixture {
protected:
    // A limb: a capsule along Y of `length` metres centred at `center`, with a contact log.
    Rigidbody& Limb(const std::string& name, const glm::vec3& center, float length) {
        GameObject& object = Object(name, center);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        CapsuleCollider& capsule = object.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.12f);
        capsule.SetHeight(length);
        object.AddComponent<ContactLog>();
        return body;
    }

    // The world distance between where two bodies carry a point that began as `anchor`.
    static float Drift(const Rigidbody& a, const Rigidbody& b, const glm::vec3& localOnA, const glm::vec3& localOnB) {
        return glm::length(a.GetTransform().TransformPoint(localOnA) - b.GetTransform().TransformPoint(localOnB));
    }
};

TEST_F(JointTest, AThreeBodyRagdollFallsAndStaysJoined) {
    Ground();
    // Torso over thigh over shin, each overlapping the next at the joint, and tilted so it folds.
    Rigidbody& torso = Limb("Torso", {0, 3.0f, 0}, 0.8f);
    Rigidbody& thigh = Limb("Thigh", {0, 2.3f, 0}, 0.7f);
    Rigidbody& shin = Limb("Shin", {0, 1.7f, 0}, 0.6f);
    torso.GetTransform().SetEulerAngles({0, 0, 20});

    CharacterJoint& hip = thigh.GetGameObject().AddComponent<CharacterJoint>();
    hip.SetAxis({0, 1, 0});
    hip.SetSwingAxis({1, 0, 0});
    hip.SetAnchor({0, 0.35f, 0});
    hip.SetConnectedBody(&torso);
    HingeJoint& knee = shin.GetGameObject().AddComponent<HingeJoint>();
    knee.SetAxis({1, 0, 0});
    knee.SetAnchor({0, 0.3f, 0});
    knee.SetLimits(true, {-120.0f, 0.0f});
    knee.SetConnectedBody(&thigh);

    Frames(1);
    ASSERT_TRUE(hip.IsJoined());
    ASSERT_TRUE(knee.IsJoined());
    // Where each joint's anchor sits in the connected body's own space at the start.
    const glm::vec3 hipOnTorso = torso.GetTransform().InverseTransformPoint(thigh.GetTransform().TransformPoint({0, 0.35f, 0}));
    const glm::vec3 kneeOnThigh = thigh.GetTransform().InverseTransformPoint(shin.GetTransform().TransformPoint({0, 0.3f, 0}));

    Frames(240);
    EXPECT_LT(torso.GetTransform().Position().y, 1.0f) << "the ragdoll fell";
    EXPECT_LT(Drift(thigh, torso, {0, 0.35f, 0}, hipOnTorso), 0.03f);
    EXPECT_LT(Drift(shin, thigh, {0, 0.3f, 0}, kneeOnThigh), 0.03f);
    EXPECT_GE(knee.Angle(), -121.0f);
    EXPECT_LE(knee.Angle(), 1.0f);
    for (const Rigidbody* limb : {&torso, &thigh, &shin}) {
        for (const Collision& collision : limb->GetGameObject().GetComponent<ContactLog>()->collisions) {
            EXPECT_EQ(collision.gameObject->Name(), "Ground") << "linked limbs do not collide";
        }
    }
}

// A ragdoll's joints are made while its limbs are kinematic and the animation moves them; when
// the limbs fall, one first, the joints hold them as they were when made.
TEST_F(JointTest, JointsMadeBetweenKinematicLimbsHoldOnceTheyFall) {
    Ground();
    Rigidbody& upper = Limb("Upper", {0, 3.0f, 0}, 0.8f);
    Rigidbody& lower = Limb("Lower", {0, 2.3f, 0}, 0.7f);
    upper.SetIsKinematic(true);
    lower.SetIsKinematic(true);
    CharacterJoint& elbow = lower.GetGameObject().AddComponent<CharacterJoint>();
    elbow.SetAxis({0, 1, 0});
    elbow.SetAnchor({0, 0.35f, 0});
    elbow.SetConnectedBody(&upper);
    Frames(1);
    ASSERT_TRUE(elbow.IsJoined());
    const glm::vec3 elbowOnUpper = upper.GetTransform().InverseTransformPoint(lower.GetTransform().TransformPoint({0, 0.35f, 0}));

    upper.GetTransform().SetPosition({0, 3.2f, 0});
    lower.GetTransform().SetPosition({0, 2.5f, 0});
    Frames(1);
    lower.SetIsKinematic(false);
    Frames(1);
    EXPECT_LT(Drift(lower, upper, {0, 0.35f, 0}, elbowOnUpper), 0.03f) << "the lower arm hangs from the upper";
    upper.SetIsKinematic(false);
    Frames(240);
    EXPECT_LT(upper.GetTransform().Position().y, 1.0f) << "the arm fell";
    EXPECT_LT(Drift(lower, upper, {0, 0.35f, 0}, elbowOnUpper), 0.03f);
    for (const Rigidbody* limb : {&upper, &lower}) {
        for (const Collision& collision : limb->GetGameObject().GetComponent<ContactLog>()->collisions) {
            EXPECT_EQ(collision.gameObject->Name(), "Ground") << "linked limbs do not collide";
        }
    }
}

TEST_F(JointTest, AHingeToTheWorldTurnsOnlyAboutItsAxisWithinItsLimits) {
    // A door hanging from the world at its left edge, pushed about the vertical axis.
    Rigidbody& door = DynamicBox("Door", {0.5f, 1, 0}, {1, 2, 0.1f});
    door.SetUseGravity(false);
    HingeJoint& hinge = door.GetGameObject().AddComponent<HingeJoint>();
    hinge.SetAnchor({-0.5f, 0, 0});
    hinge.SetAxis({0, 1, 0});
    hinge.SetLimits(true, {-45.0f, 45.0f});
    Frames(1);
    ASSERT_TRUE(hinge.IsJoined());
    door.AddForceAtPosition({0, 0, 1}, {1, 1, 0}, ForceMode::Impulse);
    float widest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        engine.Tick();
        widest = std::max(widest, std::abs(hinge.Angle()));
    }
    EXPECT_NEAR(widest, 45.0f, 3.0f) << "it swings to the limit and no further";
    EXPECT_NEAR(door.GetTransform().Position().y, 1.0f, 0.02f);
    const glm::vec3 edge = door.GetTransform().TransformPoint({-0.5f, 0, 0});
    EXPECT_LT(glm::length(edge - glm::vec3(0, 1, 0)), 0.02f);
}

TEST_F(JointTest, JointsWaitForTheirBodiesAndLetGoWhenOneLeaves) {
    Rigidbody& a = DynamicBox("A", {0, 5, 0});
    Rigidbody& b = DynamicBox("B", {0, 6, 0});
    b.GetGameObject().SetActive(false);
    CharacterJoint& joint = a.GetGameObject().AddComponent<CharacterJoint>();
    joint.SetConnectedBody(&b);
    Frames(1);
    EXPECT_FALSE(joint.IsJoined());
    b.GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(joint.IsJoined());
    b.GetGameObject().SetActive(false);
    EXPECT_FALSE(joint.IsJoined());

    // A joint with no body of its own is reported and does nothing.
    CharacterJoint& loose = Object("Loose", {0, 0, 0}).AddComponent<CharacterJoint>();
    Frames(1);
    EXPECT_FALSE(loose.IsJoined());
}

}  // namespace
}  // namespace engine::test
