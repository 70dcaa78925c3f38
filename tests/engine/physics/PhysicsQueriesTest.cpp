/*
 * Checks ray and sphere queries against small rows of boxes whose distances can be worked out by
 * hand. Most tests place colliders and query without ticking, so they also rely on new and moved
 * colliders being visible to a query at once. Results go into the fixture's `hit`, `hits` and
 * `colliders`, which later queries in a test fill again, and the `Names` helpers turn the lists
 * into names so that content and order are compared together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Uses the collider's name, not that of `hit.gameObject`, which is the body's object when the
// collider belongs to a body. Order is kept, so tests can check sorting.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) {
        names.push_back(hit.collider->Name());
    }
    return names;
}

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* collider : colliders) {
        names.push_back(collider->Name());
    }
    return names;
}

// Sets one bit per layer: {8, 9} gives 0x300. Layers must lie in 0 to 31, the width of the shifted
// value.
LayerMask Mask(std::initializer_list<int> layers) {
    LayerMask mask;
    for (int layer : layers) {
        mask.bits |= 1u << layer;
    }
    return mask;
}

// Three one-metre boxes along +Z at 5, 10 and 15 m, on layers 8, 9 and 8; the middle one is a
// trigger on layer 10 when asked.
class PhysicsQueriesTest : public PhysicsFixture {
protected:
    // Seen from the origin the near faces are at 4.5, 9.5 and 14.5 m, half a metre before each
    // centre.
    void BuildRow(bool middleIsTrigger = false) {
        StaticBox("Near", {0, 0, 5}, glm::vec3(1)).SetLayer(8);
        GameObject& middle = StaticBox("Middle", {0, 0, 10}, glm::vec3(1));
        middle.SetLayer(middleIsTrigger ? 10 : 9);
        middle.GetComponent<BoxCollider>()->SetIsTrigger(middleIsTrigger);
        StaticBox("Far", {0, 0, 15}, glm::vec3(1)).SetLayer(8);
    }

    // Output of the queries. A later query must replace the old content, not add to it, as the
    // exact lists expected after repeated calls show.
    RaycastHit hit;
    std::vector<RaycastHit> hits;
    std::vector<Collider*> colliders;
};

TEST_F(PhysicsQueriesTest, RaycastFindsTheNearestColliderInTheMask) {
    BuildRow();
    struct Case {
        LayerMask mask;
        float maxDistance;
        const char* expected;  // Null: no hit.
        float distance;
    };
    // The second row shows that a masked-out box does not block the one behind it; the last stops
    // at 4 m, short of the first face at 4.5.
    const Case cases[] = {
        {Physics::ALL_LAYERS, 100.0f, "Near", 4.5f},
        {Mask({9}), 100.0f, "Middle", 9.5f},
        {Mask({8}), 100.0f, "Near", 4.5f},
        {Mask({11}), 100.0f, nullptr, 0.0f},
        {Physics::ALL_LAYERS, 4.0f, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask.bits << ", distance " << c.maxDistance);
        // The direction has length 2, yet distances are expected in metres: 4.5 and not 2.25. So
        // the direction's length must not affect the result.
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, hit);
        // An assertion, so that `hit` is not read when the query's answer is already wrong.
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.collider->Name(), c.expected);
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            // The ray starts at the origin and runs along Z, so the hit point's z equals the
            // distance.
            EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
            EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
            // A static collider has no body, and the hit then names the collider's own object.
            EXPECT_EQ(hit.rigidbody, nullptr);
            EXPECT_EQ(hit.gameObject, &hit.collider->GetGameObject());
        }
    }
}

TEST_F(PhysicsQueriesTest, RaycastAllIsSortedByDistanceAndFollowsTriggerChoice) {
    BuildRow(/*middleIsTrigger=*/true);
    // The ray comes from the far end, so order by distance (4.5, 9.5, 14.5) is the reverse of
    // creation order and cannot come out right by chance.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 20}, {0, 0, -1}, 100.0f, Physics::ALL_LAYERS, hits), 3u);
    EXPECT_THAT(Names(hits), ElementsAre("Far", "Middle", "Near"));
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);

    Physics::RaycastAll({0, 0, 20}, {0, 0, -1}, 100.0f, Physics::ALL_LAYERS, hits, QueryTriggers::Ignore);
    EXPECT_THAT(Names(hits), ElementsAre("Far", "Near"));
    // This setting applies to queries that pass no trigger choice; an explicit choice overrides
    // it, as the last check shows.
    Physics::SetQueriesHitTriggers(false);
    Physics::RaycastAll({0, 0, 20}, {0, 0, -1}, 100.0f, Physics::ALL_LAYERS, hits);
    EXPECT_THAT(Names(hits), ElementsAre("Far", "Near"));
    // From z = 9 the ray reaches only to 11, so the trigger, with its face at 9.5, is the one
    // collider in range.
    EXPECT_FALSE(Physics::Raycast({0, 0, 9}, {0, 0, 1}, 2.0f, Physics::ALL_LAYERS, hit));
    EXPECT_TRUE(Physics::Raycast({0, 0, 9}, {0, 0, 1}, 2.0f, Physics::ALL_LAYERS, hit, QueryTriggers::Collide));
}

TEST_F(PhysicsQueriesTest, OverlapSphereListsEachColliderOnceInCreationOrder) {
    // Created out of spatial order; the compound body's two boxes are listed separately.
    StaticBox("C", {2, 0, 0}, glm::vec3(1));
    // On layer 8 so that the masked query further down picks out this box alone.
    StaticBox("A", {-2, 0, 0}, glm::vec3(1)).SetLayer(8);
    Rigidbody& body = DynamicBox("B", {0, 0, 2});
    body.SetUseGravity(false);
    GameObject& part = Object("BPart", {0, 0, -2}, &body.GetTransform());
    part.AddComponent<BoxCollider>();
    StaticBox("Outside", {10, 0, 0}, glm::vec3(1));

    // The four boxes have their nearest faces 1.5 m from the origin, so radius 2 touches them and
    // radius 1 touches none. Outside starts at 9.5 m.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f, Physics::ALL_LAYERS, colliders), 4u);
    EXPECT_THAT(Names(colliders), ElementsAre("C", "A", "B", "BPart"));
    Physics::OverlapSphere({0, 0, 0}, 2.0f, Mask({8}), colliders);
    EXPECT_THAT(Names(colliders), ElementsAre("A"));
    Physics::OverlapSphere({0, 0, 0}, 1.0f, Physics::ALL_LAYERS, colliders);
    EXPECT_TRUE(colliders.empty());
}

TEST_F(PhysicsQueriesTest, QueryMaskAloneDecidesWhatAQuerySees) {
    // Layers 8 and 9 never collide with each other, but a query on either mask still finds both.
    Layers::SetCollide(8, 9, false);
    // With 8 cut off from both itself and 9, a query that borrowed layer 8's row of the matrix
    // would find nothing.
    Layers::SetCollide(8, 8, false);
    StaticBox("Eight", {0, 0, 5}, glm::vec3(1)).SetLayer(8);
    StaticBox("Nine", {0, 0, 10}, glm::vec3(1)).SetLayer(9);
    Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, Mask({8, 9}), hits);
    EXPECT_THAT(Names(hits), ElementsAre("Eight", "Nine"));
}

TEST_F(PhysicsQueriesTest, HitsNameTheBodyAndItsObjectForAChildCollider) {
    Rigidbody& body = DynamicBox("Enemy", {0, 0, 5});
    body.SetIsKinematic(true);
    // At y = 2 the ray passes well above the body's own box, which ends at y = 0.5, so it can hit
    // only this sphere, at 5 - 0.3 = 4.7 m.
    GameObject& head = Object("Head", {0, 2, 5}, &body.GetTransform());
    head.AddComponent<SphereCollider>().SetRadius(0.3f);

    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, 100.0f, Physics::ALL_LAYERS, hit));
    // The collider keeps its own object, while `rigidbody` and `gameObject` lead to the body above
    // it.
    EXPECT_EQ(&hit.collider->GetGameObject(), &head);
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_EQ(hit.gameObject, &body.GetGameObject());
    EXPECT_NEAR(hit.distance, 4.7f, 1e-3f);
}

TEST_F(PhysicsQueriesTest, QueriesSeeTransformsAndActivationAsTheyAreNow) {
    GameObject& wall = StaticBox("Wall", {0, 0, 5}, glm::vec3(1));
    Rigidbody& body = DynamicBox("Body", {0, 0, 20});
    body.SetUseGravity(false);
    // One tick lets both colliders settle in the world first. Nothing ticks after this, so the
    // changes below must reach the queries by themselves.
    Frames(1);

    wall.GetTransform().SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::ALL_LAYERS, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    wall.SetActive(false);
    // Nearer than the wall's last place: the face is at 3 - 0.5 = 2.5.
    body.GetTransform().SetPosition({0, 0, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.gameObject, &body.GetGameObject());
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

    body.GetGameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::ALL_LAYERS, hit));
    wall.SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::ALL_LAYERS, hit));
}

TEST_F(PhysicsQueriesTest, DegenerateQueriesFindNothing) {
    // The row makes sure there is something to hit, so each empty result comes from its one bad
    // input: a zero direction, zero length, a NaN origin, a negative radius and an empty mask.
    BuildRow();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f, Physics::ALL_LAYERS, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 0.0f, Physics::ALL_LAYERS, hit));
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, 100.0f, Physics::ALL_LAYERS, hit));
    // The centre lies inside the Near box, so only the negative radius can keep the list empty.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, -1.0f, Physics::ALL_LAYERS, colliders), 0u);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask{}, hits), 0u);
}

}  // namespace
}  // namespace engine::test
