#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObjects.h"

namespace engine {
namespace {

// A base class with two subclasses, a class beside them and an interface that one subclass and
// the unrelated class both implement (with the interface second, so the cross-cast moves the
// pointer).
class Weapon : public Component {
    QUIVER_COMPONENT(Weapon)
};

class Usable {
public:
    virtual ~Usable() = default;
    virtual int Uses() const = 0;
};

class Bow final : public Weapon, public Usable {
    QUIVER_COMPONENT(Bow)

public:
    int Uses() const override { return 3; }
};

class Sword final : public Weapon {
    QUIVER_COMPONENT(Sword)
};

class Lamp final : public Component, public Usable {
    QUIVER_COMPONENT(Lamp)

public:
    int Uses() const override { return 7; }
};

// Lookups answer by class, base class and interface the same however often and in whatever
// order the types are met: the answers per class are remembered, so a wrong first answer would
// stay wrong.
TEST(GameObjectLookup, ByClassBaseClassAndInterfaceOverMixedObjects) {
    Engine engine;
    GameObject& lampThenBow = CreateGameObject("lampThenBow");
    Lamp& lamp = lampThenBow.AddComponent<Lamp>();
    Bow& bow = lampThenBow.AddComponent<Bow>();
    GameObject& swordThenBow = CreateGameObject("swordThenBow");
    Sword& sword = swordThenBow.AddComponent<Sword>();
    Bow& secondBow = swordThenBow.AddComponent<Bow>();
    GameObject& lampOnly = CreateGameObject("lampOnly");
    Lamp& secondLamp = lampOnly.AddComponent<Lamp>();

    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(lampThenBow.GetComponent<Weapon>(), &bow) << "a lamp is no weapon";
        EXPECT_EQ(swordThenBow.GetComponent<Weapon>(), &sword) << "the first weapon of the object";
        EXPECT_EQ(lampOnly.GetComponent<Weapon>(), nullptr);
        EXPECT_EQ(swordThenBow.GetComponent<Bow>(), &secondBow);
        EXPECT_EQ(lampOnly.GetComponent<Bow>(), nullptr);
        EXPECT_EQ(lampThenBow.GetComponent<Sword>(), nullptr);
        EXPECT_EQ(lampThenBow.GetComponent<Usable>(), static_cast<Usable*>(&lamp));
        EXPECT_EQ(swordThenBow.GetComponent<Usable>()->Uses(), 3) << "the bow, through the interface";
        EXPECT_EQ(lampOnly.GetComponent<Usable>()->Uses(), 7);
        EXPECT_EQ(lampOnly.GetComponent<Lamp>(), &secondLamp);
    }

    std::vector<Weapon*> weapons;
    swordThenBow.GetComponents(weapons);
    EXPECT_EQ(weapons, (std::vector<Weapon*>{&sword, &secondBow}));
    std::vector<Usable*> usables;
    lampThenBow.GetComponents(usables);
    EXPECT_EQ(usables, (std::vector<Usable*>{&lamp, &bow}));
    GameObject& child = CreateGameObject("child", &lampOnly.GetTransform());
    Sword& childSword = child.AddComponent<Sword>();
    EXPECT_EQ(lampOnly.GetComponentInChildren<Weapon>(), &childSword);
    EXPECT_EQ(child.GetComponentInParent<Lamp>(), &secondLamp);
}

}  // namespace
}  // namespace engine
