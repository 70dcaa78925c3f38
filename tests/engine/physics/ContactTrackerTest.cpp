/*
 * Drops bodies onto ground, moves triggers through boxes and checks who is told of each new
 * contact, in what order and with what data. ContactLog components record the callbacks:
 * ContactLines is one list shared by all of them and shows the order, while each log keeps its own
 * collisions and points. Tests build the scene, run frames and compare the lines, clearing the
 * list whenever only later contacts matter. The last two tests change the scene from inside a
 * callback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ContactTrackerTest : public PhysicsFixture {
protected:
    // Two boxes resting just above the ground, so that both land in the first step.
    void TwoBoxesOnGround() {
        // The ground is created first, then A, then B; the expected order of the lines rests on
        // this.
        Ground().AddComponent<ContactLog>();
        a = &DynamicBox("A", {-2, 0.5f, 0});
        a->GetGameObject().AddComponent<ContactLog>();
        b = &DynamicBox("B", {2, 0.5f, 0});
        b->GetGameObject().AddComponent<ContactLog>();
    }

    // The object must exist and carry a ContactLog, as the result is dereferenced unchecked.
    ContactLog& LogOf(const char* name) {
        return *engine.Scenes().ActiveScene().FindByPath(name)->GetComponent<ContactLog>();
    }

    // Both stay null until TwoBoxesOnGround has run.
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;
};

TEST_F(ContactTrackerTest, BothSidesHearOfANewContactOnceInCreationOrder) {
    TwoBoxesOnGround();
    Frames(1);
    EXPECT_THAT(ContactLines(),
                ElementsAre("Ground:collision:A", "A:collision:Ground", "Ground:collision:B", "B:collision:Ground"));
    // Empties the shared list, so that the next check sees only contacts that begin after this
    // point.
    ContactLines().clear();
    Frames(30);
    EXPECT_THAT(ContactLines(), IsEmpty()) << "resting contacts are not new";

    // Lifted apart and dropped again, the pair is new once more.
    a->GetTransform().SetPosition({-2, 3, 0});
    Frames(60);
    // B stayed on the ground all along, so only A's pair is reported again.
    EXPECT_THAT(ContactLines(), ElementsAre("Ground:collision:A", "A:collision:Ground"));
}

TEST_F(ContactTrackerTest, ContactNamesTheBodysObjectAndCarriesPointsFacingEachSide) {
    GameObject& ground = Ground();
    ContactLog& groundLog = ground.AddComponent<ContactLog>();
    // The body's own box is 0.2 high at y = 3, while the foot's underside is at 1.1. The foot
    // therefore lands first and keeps the body off the ground, which makes its collider the one in
    // contact.
    Rigidbody& body = DynamicBox("Body", {0, 3, 0}, glm::vec3(0.2f));
    ContactLog& bodyLog = body.GetGameObject().AddComponent<ContactLog>();
    GameObject& foot = Object("Foot", {0, 1.2f, 0}, &body.GetTransform());
    BoxCollider& footCollider = foot.AddComponent<BoxCollider>();
    footCollider.SetSize({1, 0.2f, 1});
    ContactLog& footLog = foot.AddComponent<ContactLog>();
    Frames(60);

    ASSERT_EQ(groundLog.collisions.size(), 1u);
    const Collision& seenByGround = groundLog.collisions[0];
    // The collision names the object that holds the rigidbody, while `collider` still tells which
    // child was touched.
    EXPECT_EQ(seenByGround.gameObject, &body.GetGameObject());
    EXPECT_EQ(seenByGround.collider, &footCollider);
    EXPECT_EQ(seenByGround.rigidbody, &body);
    // Velocity is that of the other side relative to the listener: the ground sees the body come
    // down, and the body sees the ground come up.
    EXPECT_LT(seenByGround.relativeVelocity.y, -3.0f) << "the body was falling onto the ground";
    ASSERT_FALSE(groundLog.points[0].empty());
    for (const ContactPoint& point : groundLog.points[0]) {
        // The normal points towards the listener: down into the ground here, and up into the body
        // in the body's own log below.
        EXPECT_NEAR(point.normal.y, -1.0f, 1e-3f);
        EXPECT_NEAR(point.point.y, 0.0f, 0.05f);
        EXPECT_EQ(point.thisCollider, ground.GetComponent<BoxCollider>());
        EXPECT_EQ(point.otherCollider, &footCollider);
    }

    ASSERT_EQ(bodyLog.collisions.size(), 1u);
    EXPECT_EQ(bodyLog.collisions[0].gameObject, &ground);
    // The ground has no rigidbody, so this is null and a callback has to check it before use.
    EXPECT_EQ(bodyLog.collisions[0].rigidbody, nullptr);
    EXPECT_GT(bodyLog.collisions[0].relativeVelocity.y, 3.0f);
    ASSERT_FALSE(bodyLog.points[0].empty());
    EXPECT_NEAR(bodyLog.points[0][0].normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(bodyLog.points[0][0].thisCollider, &footCollider);
    EXPECT_THAT(footLog.collisions, IsEmpty()) << "collisions go to the body's object";
}

TEST_F(ContactTrackerTest, EachColliderOfACompoundBodyMakesItsOwnContact) {
    ContactLog& groundLog = Ground().AddComponent<ContactLog>();
    GameObject& dumbbell = Object("Dumbbell", {0, 1, 0});
    // The parent has the rigidbody but no collider; the two child spheres act as the shape of this
    // one body.
    dumbbell.AddComponent<Rigidbody>();
    SphereCollider& left = Object("Left", {-1, 1, 0}, &dumbbell.GetTransform()).AddComponent<SphereCollider>();
    SphereCollider& right = Object("Right", {1, 1, 0}, &dumbbell.GetTransform()).AddComponent<SphereCollider>();
    Frames(60);

    // Two collisions although only one pair of objects touches: contacts are kept per pair of
    // colliders.
    ASSERT_EQ(groundLog.collisions.size(), 2u);
    EXPECT_EQ(groundLog.collisions[0].collider, &left) << "in creation order";
    EXPECT_EQ(groundLog.collisions[1].collider, &right);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(groundLog.collisions[i].gameObject, &dumbbell);
        ASSERT_FALSE(groundLog.points[i].empty());
        for (const ContactPoint& point : groundLog.points[i]) {
            EXPECT_EQ(point.otherCollider, groundLog.collisions[i].collider);
            // The spheres touch down at x = -1 and 1, so points mixed up between the two contacts
            // would show here.
            EXPECT_NEAR(point.point.x, i == 0 ? -1.0f : 1.0f, 0.05f) << "each contact has its own points";
        }
    }
}

TEST_F(ContactTrackerTest, TriggersReportBothSidesAndPushNothing) {
    GameObject& zone = StaticBox("Zone", {0, 0, 0}, {4, 1, 4});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone.AddComponent<ContactLog>();
    // The ball's underside starts at y = 0.75, above the zone's top at 0.5, so it enters the
    // trigger by falling. There is no ground in this test to stop it further down.
    Rigidbody& ball = DynamicSphere("Ball", {0, 1.0f, 0}, 0.25f);
    ContactLog& ballLog = ball.GetGameObject().AddComponent<ContactLog>();
    // A static box inside the zone: static against trigger reports nothing.
    StaticBox("Crate", {1, 0, 1}, glm::vec3(0.5f));
    Frames(40);

    EXPECT_THAT(ContactLines(), ElementsAre("Zone:trigger:Ball", "Ball:trigger:Zone"));
    // A trigger contact goes to the trigger callback alone and is not reported as a collision as
    // well.
    EXPECT_THAT(ballLog.collisions, IsEmpty());
    EXPECT_LT(ball.GetTransform().Position().y, -1.0f) << "the ball fell through the trigger";
}

TEST_F(ContactTrackerTest, ATriggerOnABodyTellsItsOwnObjectAndTheBodysObject) {
    StaticBox("Crate", {0, 0, 3}, glm::vec3(1)).AddComponent<ContactLog>();
    Rigidbody& carrier = DynamicBox("Carrier", {0, 0, 0});
    carrier.SetIsKinematic(true);
    carrier.GetGameObject().AddComponent<ContactLog>();
    // The sensor sits one unit ahead of the carrier in its direction of travel, so it reaches the
    // crate before the carrier's own box can.
    GameObject& sensor = Object("Sensor", {0, 0, 1}, &carrier.GetTransform());
    sensor.AddComponent<SphereCollider>().SetIsTrigger(true);
    sensor.AddComponent<ContactLog>();
    // Stops at the first frame with a contact, so that later movement adds no lines. Sixty steps
    // of 0.05 move the carrier 3 units at most.
    for (int frame = 0; frame < 60 && ContactLines().empty(); ++frame) {
        carrier.GetTransform().Translate({0, 0, 0.05f});
        engine.Tick();
    }
    // The crate was created first and is told first. On the body's side the trigger's own object
    // hears before the object with the rigidbody.
    EXPECT_THAT(ContactLines(), ElementsAre("Crate:trigger:Sensor", "Sensor:trigger:Crate", "Carrier:trigger:Crate"));
}

TEST_F(ContactTrackerTest, AnObjectDeactivatedInACallbackGetsNoFurtherCallbacks) {
    TwoBoxesOnGround();
    LogOf("Ground").onContact = [](ContactLog&, GameObject& other) {
        if (other.Name() == "A") {
            // This runs in the ground's callback, before A's turn, so A's own line is missing
            // below while B's pair is told in full.
            other.SetActive(false);
        }
    };
    Frames(1);
    EXPECT_THAT(ContactLines(), ElementsAre("Ground:collision:A", "Ground:collision:B", "B:collision:Ground"));
    RaycastHit hit;
    // From y = 5 the ray ends at 0.4, below A's top at about 1 but above the ground at 0, so A is
    // the only thing it could hit here.
    EXPECT_FALSE(Physics::Raycast({-2, 5, 0}, {0, -1, 0}, 4.6f, Physics::ALL_LAYERS, hit))
        << "A left the world at once";
}

TEST_F(ContactTrackerTest, CallbacksMayDestroyCopyAndQuery) {
    TwoBoxesOnGround();
    std::vector<std::string> seenBelow;
    GameObject* copy = nullptr;
    LogOf("A").onContact = [&](ContactLog& self, GameObject&) {
        RaycastHit hit;
        // The ray starts inside A's own box, yet the ground is the object expected: a collider
        // that contains the start is not hit.
        if (Physics::Raycast(self.GetTransform().Position(), {0, -1, 0}, 5.0f, Physics::ALL_LAYERS, hit,
                             QueryTriggers::Ignore)) {
            seenBelow.push_back(hit.gameObject->Name());
        }
        // The copy is placed high above, so it makes no contact in this frame and can be followed
        // on its own later.
        copy = &Instantiate(self.GetGameObject(), glm::vec3(0, 4, 0), glm::quat(1, 0, 0, 0));
        Destroy(&self.GetGameObject());
    };
    Frames(1);
    // A is still there until the end of the frame, so both sides of its contact were told.
    EXPECT_THAT(ContactLines(),
                ElementsAre("Ground:collision:A", "A:collision:Ground", "Ground:collision:B", "B:collision:Ground"));
    EXPECT_THAT(seenBelow, ElementsAre("Ground"));
    // The destroyed object is gone once the frame is over, though it still got its callback during
    // it.
    EXPECT_EQ(engine.Scenes().ActiveScene().FindByPath("A"), nullptr);
    ASSERT_NE(copy, nullptr);

    ContactLines().clear();
    // Cleared so that the copy's own landing neither makes another copy nor destroys it.
    LogOf("A(Clone)").onContact = nullptr;
    Frames(60);
    EXPECT_THAT(ContactLines(), ElementsAre("Ground:collision:A(Clone)", "A(Clone):collision:Ground"));
    // The copy comes to rest on the ground with its centre at half its height, so it simulates
    // like any other body.
    EXPECT_NEAR(copy->GetTransform().Position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace engine::test
