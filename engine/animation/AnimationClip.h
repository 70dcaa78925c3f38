#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentErrors.h"

namespace engine {

// A call that a clip makes at one of its times: the handler registered under `functionName` on
// the animator gets the argument its signature asks for (none, the string, the float, the int or
// the whole event).
struct AnimationEvent {
    float time = 0.0f;  // seconds from the start of the clip
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

struct Vector3Key {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

struct RotationKey {
    float time = 0.0f;
    glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

// The keys of one bone, by its path of names below the animator's object ("Hips/Spine/Head";
// the empty path is the animator's object itself). Values are local to the bone's parent.
struct BoneCurves {
    std::string path;
    std::vector<Vector3Key> position;
    std::vector<RotationKey> rotation;
    std::vector<Vector3Key> scale;
};

// What a sample wrote: one bit per channel.
enum BoneChannel : uint8_t {
    CHANNEL_POSITION = 1 << 0,
    CHANNEL_ROTATION = 1 << 1,
    CHANNEL_SCALE = 1 << 2,
};

struct BonePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Keyframed bone transforms over `Length` seconds, played once or looping, with events at clip
// times. Positions and scales are interpolated linearly, rotations spherically; before the first
// key a curve holds its first value, after the last key its last. Built once (in code or from a
// description) and then shared read-only by every animator that plays it.
class AnimationClip {
public:
    // Resolves the clips that a controller description names, by the name or path it writes.
    using Resolver = std::function<std::shared_ptr<const AnimationClip>(std::string_view name)>;

    static constexpr std::string_view AssetKind = "animationClip";

    explicit AnimationClip(std::string name = "", float length = 1.0f, bool loop = false);

    const std::string& Name() const { return _name; }
    // Seconds. [Limit: >= 0]
    float Length() const { return _length; }
    void SetLength(float seconds);
    bool IsLooping() const { return _loop; }
    void SetLooping(bool loop) { _loop = loop; }

    // Keys may be added in any order; each curve is kept sorted by time.
    void AddPositionKey(std::string_view path, float time, const glm::vec3& position);
    void AddRotationKey(std::string_view path, float time, const glm::quat& rotation);
    void AddScaleKey(std::string_view path, float time, const glm::vec3& scale);
    // Events are kept in time order; events at the same time keep the order they were added in.
    void AddEvent(AnimationEvent event);

    const std::vector<BoneCurves>& Bones() const { return _bones; }
    const std::vector<AnimationEvent>& Events() const { return _events; }
    // The index of a bone's curves, or -1.
    int FindBone(std::string_view path) const;

    // The clip time of a state that has played `stateTime` seconds: wrapped when looping,
    // clamped to the length otherwise.
    float ClipTime(double stateTime) const;
    // Samples the curves of bone `bone` at clip time `time` into `pose`; returns the channels
    // it has curves for (BoneChannel bits).
    uint8_t Sample(size_t bone, float time, BonePose& pose) const;

    // Reads a clip description:
    //   {"name": "Shoot", "length": 1.2, "loop": false,
    //    "bones": [{"path": "Hips/Spine", "position": [{"time": 0, "value": [0, 1, 0]}],
    //               "rotation": [{"time": 0, "value": [0, 90, 0]}],  (Euler degrees, or x y z w)
    //               "scale": [...]}],
    //    "events": [{"time": 0.4, "function": "Shoot", "string": "", "float": 0, "int": 0}]}
    // Problems go to `errors`, each naming `source` and the field; null when the clip is unusable.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& description, std::string_view source,
                                                   ContentErrors& errors);

private:
    BoneCurves& Bone(std::string_view path);

    std::string _name;
    float _length;
    bool _loop;
    std::vector<BoneCurves> _bones;
    std::vector<AnimationEvent> _events;
};

}  // namespace engine
