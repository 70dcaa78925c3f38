/*
 * Checks Transform's conventions and hierarchy arithmetic on objects made in a real scene.
 * Orientations are judged mainly by where the axes end up, since different angles or quaternions
 * can describe the same rotation. The first tests settle the axis and Euler conventions that the
 * parenting and look-at tests then build on.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// The labels tell which component failed. Callers widen the tolerance for angles and for vectors
// rebuilt from them, which lose more float precision.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

class TransformTest : public ::testing::Test {
protected:
    // The scene owns the object, so the returned reference stays usable while engine lives. A null
    // parent makes a root.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return engine.Scenes().ActiveScene().CreateGameObject(name, parent).GetTransform();
    }

    Engine engine;
};

TEST_F(TransformTest, AxesAreLeftHandedWithYUp) {
    Transform& t = Make("t");
    ExpectNear(t.Forward(), {0, 0, 1});
    ExpectNear(t.Right(), {1, 0, 0});
    ExpectNear(t.Up(), {0, 1, 0});

    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
        glm::vec3 up;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},     // yaw right
        {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},   // yaw left
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},    // pitch down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},    // roll left
    };
    for (const Case& c : cases) {
        // Sets the whole rotation instead of adding to it, so no case depends on the one before.
        t.SetEulerAngles(c.euler);
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        ExpectNear(t.Forward(), c.forward);
        ExpectNear(t.Up(), c.up);
    }
}

TEST_F(TransformTest, EulerAnglesRoundTripInZxyOrderAndReportWithin0To360) {
    struct Case {
        glm::vec3 written;
        glm::vec3 reported;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{45, 180, 0}, {45, 180, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{30, -360, 0}, {30, 0, 0}},
    };
    Transform& t = Make("t");
    for (const Case& c : cases) {
        t.SetLocalEulerAngles(c.written);
        SCOPED_TRACE(testing::Message() << "written " << c.written.x << " " << c.written.y << " " << c.written.z);
        // The triple itself must come back, not just an equal rotation: (45, 180, 0) could also be
        // described as (135, 0, 180).
        ExpectNear(t.LocalEulerAngles(), c.reported, 1e-2f);
        const glm::vec3 e = t.LocalEulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The upper bound is exclusive. A tiny negative angle plus 360 can round to exactly
            // 360 in float, and that must not be reported.
            EXPECT_LT(e[i], 360.0f);
        }
    }
    // Z is applied first, then X, then Y.
    const glm::quat q = Transform::FromEuler({30, 40, 50});
    // A quaternion product applies its rightmost factor first, so this turns 50° about Z, then 30°
    // about X, then 40° about Y.
    const glm::quat expected = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(50.0f), glm::vec3(0, 0, 1));
    // q and -q are the same rotation, so the sign of the dot product is ignored; a magnitude of 1
    // means they agree.
    EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-6f);
}

TEST_F(TransformTest, StraightDownKeepsAUsableYaw) {
    Transform& t = Make("t");
    // At a pitch of 90° yaw and roll turn about the same line, so the separate angles are not
    // unique. The test asks only for the pitch and for a rebuilt rotation with the same up vector,
    // here about (0.5, 0, 0.866). Forward would not do, as it points straight down for any yaw.
    t.SetEulerAngles({90, 30, 0});
    const glm::vec3 e = t.EulerAngles();
    EXPECT_NEAR(e.x, 90, 1e-2);
    ExpectNear(Transform::FromEuler(e) * glm::vec3(0, 1, 0), t.Up(), 1e-3f);
}

TEST_F(TransformTest, WorldPlacementFollowsParents) {
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // Scale applies first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), the 90°
    // yaw turns it to (2, 0, 0), and adding the parent's position gives (12, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    child.SetPosition({10, 0, -4});
    // The same steps undone: the offset (0, 0, -4) turned back by 90° is (4, 0, 0), and dividing
    // by the scale of 2 gives (2, 0, 0).
    ExpectNear(child.LocalPosition(), {2, 0, 0});
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});
    const uint64_t version = child.Version();
    parent.Translate({0, 1, 0});
    // The child was not touched itself, but moving its parent changes its world placement, so its
    // version must change too.
    EXPECT_NE(child.Version(), version);
    ExpectNear(child.Position(), {10, 1, -4});
}

TEST_F(TransformTest, ReparentKeepsWorldPlacementUnlessAskedNotTo) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& x = Make("x");
    a.SetPosition({1, 2, 3});
    b.SetPosition({-5, 0, 0});
    b.SetEulerAngles({0, 45, 0});
    b.SetLocalScale({2, 1, 1});
    x.SetPosition({4, 4, 4});
    x.SetEulerAngles({0, 10, 0});

    // Position and angles are compared but not scale: under a parent that is both turned and
    // stretched along one axis, the old world scale cannot in general be kept exactly.
    x.SetParent(&b);
    ExpectNear(x.Position(), {4, 4, 4});
    ExpectNear(x.EulerAngles(), {0, 10, 0}, 1e-3f);
    x.SetParent(&a, false);
    // With false the world position is whatever the local position gives under the new parent, so
    // it is checked through a and not against (4, 4, 4).
    ExpectNear(x.Position(), a.TransformPoint(x.LocalPosition()));
    EXPECT_EQ(x.Parent(), &a);
    EXPECT_EQ(b.ChildCount(), 0u);
}

TEST_F(TransformTest, SiblingOrderAndCycles) {
    Transform& root = Make("root");
    Transform& first = Make("first", &root);
    Transform& second = Make("second", &root);
    Transform& grandchild = Make("grandchild", &second);
    EXPECT_EQ(&root.GetChild(0), &first);
    EXPECT_EQ(second.SiblingIndex(), 1u);
    // Moves second in front of first, so the child order changes without any reparenting.
    second.SetSiblingIndex(0);
    EXPECT_EQ(&root.GetChild(0), &second);
    EXPECT_EQ(root.Find("second/grandchild"), &grandchild);
    EXPECT_EQ(root.Find("second/missing"), nullptr);

    // grandchild sits below root by way of second.
    root.SetParent(&grandchild);  // refused: it would make a cycle
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(&grandchild.Root(), &root);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform& t = Make("t");
    t.SetPosition({1, 1, 1});
    t.LookAt({1, 1, 11});
    ExpectNear(t.Forward(), {0, 0, 1});
    t.LookAt({4, 5, 1});
    // The offset to the target is (3, 4, 0) with length 5, hence (0.6, 0.8, 0).
    ExpectNear(t.Forward(), {0.6f, 0.8f, 0});
    EXPECT_GT(t.Up().y, 0.0f);
    t.LookAt({1, 10, 1});  // straight up: still a valid rotation
    ExpectNear(t.Forward(), {0, 1, 0});
    t.LookAt({1, 1, 1});  // at itself: unchanged
    // The previous look left forward at +Y, so this tells "unchanged" apart from a reset to the
    // identity, which would give (0, 0, 1).
    ExpectNear(t.Forward(), {0, 1, 0});
}

}  // namespace
}  // namespace engine
