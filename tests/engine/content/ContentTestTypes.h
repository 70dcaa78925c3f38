#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Asset.h"
#include "engine/content/AssetRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// Types with a field of every kind content can write, shared by the content tests and the scene
// loader fuzz target (which has no GoogleTest, so the test fixture lives in ContentFixture.h).
namespace engine::test {

enum class Stance { Idle = 0, Aim = 2, Flee = 5 };

// A small asset kind for tests: a JSON file with a number.
struct Tally {
    static constexpr std::string_view AssetKind = "tally";
    int count = 0;
};

struct Loot {
    std::string item;
    float chance = 0.0f;
    Ref<GameObject> spot;

    static void Reflect(auto& type) {
        type.Field("item", &Loot::item).Field("chance", &Loot::chance).Field("spot", &Loot::spot);
    }
};

}  // namespace engine::test

template <>
struct engine::EnumTraits<engine::test::Stance> {
    static constexpr EnumEntry entries[] = {{"Idle", 0}, {"Aim", 2}, {"Flee", 5}};
};

namespace engine::test {

// One field of every kind content can write.
class Sentry : public Component {
    QUIVER_COMPONENT(Sentry)

public:
    bool alert = false;
    int health = 10;
    uint8_t ammo = 3;
    float speed = 1.5f;
    double range = 2.0;
    std::string title = "none";
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 bounds{0.0f};
    Color tint;
    glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
    Stance stance = Stance::Idle;
    LayerMask targets;
    Curve falloff;
    std::vector<int> path;
    std::vector<Loot> drops;
    Loot loot;
    Ref<GameObject> watch;
    Ref<Transform> head;
    Ref<Sentry> partner;
    Ref<GameObject> spawnTemplate;
    Asset<Tally> tally;

    static void Reflect(auto& type) {
        type.Field("alert", &Sentry::alert)
            .Field("health", &Sentry::health)
            .Field("ammo", &Sentry::ammo)
            .Field("speed", &Sentry::speed)
            .Field("range", &Sentry::range)
            .Field("title", &Sentry::title)
            .Field("size", &Sentry::size)
            .Field("offset", &Sentry::offset)
            .Field("bounds", &Sentry::bounds)
            .Field("tint", &Sentry::tint)
            .Field("facing", &Sentry::facing)
            .Field("stance", &Sentry::stance)
            .Field("targets", &Sentry::targets)
            .Field("falloff", &Sentry::falloff)
            .Field("path", &Sentry::path)
            .Field("drops", &Sentry::drops)
            .Field("loot", &Sentry::loot)
            .Field("watch", &Sentry::watch)
            .Field("head", &Sentry::head)
            .Field("partner", &Sentry::partner)
            .Field("spawnTemplate", &Sentry::spawnTemplate)
            .Field("tally", &Sentry::tally);
    }

    int awakeCount = 0;

protected:
    void Awake() override { ++awakeCount; }
};

// A second type, for references that must pick a component by type.
class Beacon : public Component {
    QUIVER_COMPONENT(Beacon)

public:
    Ref<Sentry> guard;
    static void Reflect(auto& type) { type.Field("guard", &Beacon::guard); }
};

inline void RegisterTestKinds(AssetRegistry& assets) {
    assets.RegisterKind<Tally>([](const AssetSource& source) -> std::unique_ptr<Tally> {
        const auto count = source.json->find("count");
        if (count == source.json->end() || !count->is_number_integer()) {
            source.errors.Add(ContentSite{source.path, {}, "count"}, "expected a whole number");
            return nullptr;
        }
        auto tally = std::make_unique<Tally>();
        tally->count = count->get<int>();
        return tally;
    });
}

}  // namespace engine::test
