/*
 * Stores an animation clip as key curves for each bone plus timed events, reads it from JSON and
 * samples it. Keys and events are put in time order as they are added, and sampling depends on
 * that order for its binary search. FromJson creates the clip with its length first, then reads
 * bones and events, since events are checked against the length. For playback, ClipTime maps a
 * running time into the clip, and Sample evaluates one bone at such a time, writing just the
 * channels that have keys.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/animation/JsonValue.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Keys may arrive in any order. upper_bound places a key after those with the same time, so
// duplicates keep the order in which they were added.
template <typename Key>
void InsertSorted(std::vector<Key>& keys, const Key& key) {
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float time, const Key& other) { return time < other.time; });
    keys.insert(at, key);
}

// The pair of keys around `time` and the blend factor between them.
template <typename Key>
void Bracket(const std::vector<Key>& keys, float time, size_t& first, size_t& second, float& factor) {
    // Finds the first key later than `time`. With keys at 0, 1 and 3 and a time of 1.5, that is
    // index 2, so the pair is 1 and 2 and the factor is 0.5 / 2 = 0.25. Two keys at the same time
    // make a jump: from that time on, the later added one is used.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float value, const Key& key) { return value < key.time; });
    // Before the first key its value is held. An empty list also ends up here with index 0, so
    // callers must make sure there is at least one key.
    if (after == keys.begin()) {
        first = second = 0;
        factor = 0.0f;
        return;
    }
    // At or after the last key its value is held; nothing is extrapolated or wrapped round to the
    // first key.
    if (after == keys.end()) {
        first = second = keys.size() - 1;
        factor = 0.0f;
        return;
    }
    second = static_cast<size_t>(after - keys.begin());
    first = second - 1;
    const float span = keys[second].time - keys[first].time;
    factor = span > 0.0f ? (time - keys[first].time) / span : 0.0f;
}

// Blends linearly between the surrounding keys. `keys` must not be empty, which Sample checks.
glm::vec3 SampleVector(const std::vector<Vector3Key>& keys, float time) {
    size_t first = 0;
    size_t second = 0;
    float factor = 0.0f;
    Bracket(keys, time, first, second, factor);
    return glm::mix(keys[first].value, keys[second].value, factor);
}

// Like SampleVector, but slerp turns at an even rate between the two rotations and takes the
// shorter way round.
glm::quat SampleRotation(const std::vector<RotationKey>& keys, float time) {
    size_t first = 0;
    size_t second = 0;
    float factor = 0.0f;
    Bracket(keys, time, first, second, factor);
    return glm::slerp(keys[first].value, keys[second].value, factor);
}

// Reading a description: each problem names the source and the field it was found in.
class ClipReader {
public:
    ClipReader(std::string_view source, ContentErrors& errors) : _source(source), _errors(errors) {}

    // Records the problem without stopping, so that callers can skip the bad item and report
    // further ones in the same pass.
    void Error(std::string_view where, std::string_view what) {
        _errors.Add(ContentSite{_source, {}, where}, std::string(what));
        _failed = true;
    }
    bool Failed() const { return _failed; }

    // An optional key of `object`; a value of the wrong kind is reported and `fallback` used.
    template <typename T>
    T Value(const nlohmann::json& object, const char* key, T fallback, std::string_view where) {
        return OptionalJsonValue(object, key, fallback, where,
                                 [this](std::string_view at, std::string_view what) { Error(at, what); });
    }

    bool ReadVector(const nlohmann::json& value, std::string_view where, glm::vec3& out) {
        float numbers[3];
        // The size is checked before the numbers are read because ReadNumbers fills as many slots
        // as the array has elements. `out` is written only on success.
        if (!value.is_array() || value.size() != 3 || !ReadNumbers(value, numbers)) {
            Error(where, "expected an array of 3 numbers (each at most 3.4e38)");
            return false;
        }
        out = {numbers[0], numbers[1], numbers[2]};
        return true;
    }

    // The element count selects the form: four numbers are a quaternion, three are Euler angles.
    // Four elements that are not all numbers fail the second test by their size and get the
    // general message.
    bool ReadRotation(const nlohmann::json& value, std::string_view where, glm::quat& out) {
        float numbers[4];
        if (value.is_array() && value.size() == 4 && ReadNumbers(value, numbers)) {
            // The file order is x, y, z, w, but this constructor takes w first.
            const glm::quat rotation(numbers[3], numbers[0], numbers[1], numbers[2]);
            // A near-zero length cannot be normalized. Writing the test as a negation makes it
            // reject NaN too.
            if (!(glm::length(rotation) > 1e-6f)) {
                Error(where, "a quaternion [x, y, z, w] must not be all zeros");
                return false;
            }
            // Content need not be exact: [0, 0, 0, 2] becomes [0, 0, 0, 1], and slerp gets the
            // unit quaternions it expects.
            out = glm::normalize(rotation);
            return true;
        }
        if (!value.is_array() || value.size() != 3 || !ReadNumbers(value, numbers)) {
            Error(where, "expected Euler angles in degrees [x, y, z] or a quaternion [x, y, z, w]");
            return false;
        }
        out = Transform::FromEuler({numbers[0], numbers[1], numbers[2]});
        return true;
    }

    // Shared by curve keys and events. A missing, non-numeric or negative time is reported and
    // leaves `time` untouched.
    bool ReadTime(const nlohmann::json& key, std::string_view where, float& time) {
        auto found = key.find("time");
        float seconds = 0.0f;
        std::string error;
        if (found == key.end() || !JsonFile::ToFloat(*found, seconds, error) || seconds < 0.0f) {
            Error(where, "\"time\" must be a number of seconds >= 0");
            return false;
        }
        time = seconds;
        return true;
    }

private:
    // The numbers of an array of `array.size()` (at most 4); false when one is not a number a float holds.
    static bool ReadNumbers(const nlohmann::json& array, float* out) {
        assert(array.size() <= 4 && "Checked by the caller");
        std::string error;
        for (size_t i = 0; i < array.size(); ++i) {
            if (!JsonFile::ToFloat(array[i], out[i], error)) {
                return false;
            }
        }
        return true;
    }

    // Borrowed, like the error list, so both must outlive the reader; FromJson keeps it as a local
    // for that reason.
    std::string_view _source;
    ContentErrors& _errors;
    bool _failed = false;
};

// A bad key is reported and skipped while the others are still added. Sites read like `bones[0]
// "hips".position[2]`, with `.value` added when the value itself is wrong.
void ReadCurve(ClipReader& reader, AnimationClip& clip, const std::string& path, const nlohmann::json& keys,
               const std::string& where, std::string_view channel) {
    if (!keys.is_array()) {
        reader.Error(where, fmt::format("\"{}\" must be an array of keys", channel));
        return;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string keyWhere = fmt::format("{}.{}[{}]", where, channel, i);
        float time = 0.0f;
        if (!keys[i].is_object() || !keys[i].contains("value")) {
            reader.Error(keyWhere, "a key is an object with \"time\" and \"value\"");
            continue;
        }
        if (!reader.ReadTime(keys[i], keyWhere, time)) {
            continue;
        }
        // Rotations are handled first because they accept three or four numbers, while the other
        // channels need exactly three.
        if (channel == "rotation") {
            glm::quat rotation;
            if (reader.ReadRotation(keys[i]["value"], keyWhere + ".value", rotation)) {
                clip.AddRotationKey(path, time, rotation);
            }
            continue;
        }
        glm::vec3 value;
        if (!reader.ReadVector(keys[i]["value"], keyWhere + ".value", value)) {
            continue;
        }
        if (channel == "position") {
            clip.AddPositionKey(path, time, value);
        } else {
            // This can only be scale, as ReadBones passes just the three channel names.
            clip.AddScaleKey(path, time, value);
        }
    }
}

// A bone gets an entry in the clip only once a valid key is added, so one without usable keys
// leaves no trace. Two entries with the same path merge their keys into one set of curves.
void ReadBones(ClipReader& reader, AnimationClip& clip, const nlohmann::json& bones) {
    if (!bones.is_array()) {
        reader.Error("bones", "must be an array");
        return;
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        const std::string where = fmt::format("bones[{}]", i);
        const nlohmann::json& bone = bones[i];
        if (!bone.is_object() || !bone.contains("path") || !bone["path"].is_string()) {
            reader.Error(where, "a bone needs a \"path\" string");
            continue;
        }
        const std::string path = bone["path"].get<std::string>();
        for (std::string_view channel : {"position", "rotation", "scale"}) {
            auto keys = bone.find(channel);
            if (keys != bone.end()) {
                ReadCurve(reader, clip, path, *keys, where + " \"" + path + "\"", channel);
            }
        }
    }
}

void ReadEvents(ClipReader& reader, AnimationClip& clip, const nlohmann::json& events) {
    if (!events.is_array()) {
        reader.Error("events", "must be an array");
        return;
    }
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string where = fmt::format("events[{}]", i);
        const nlohmann::json& item = events[i];
        AnimationEvent event;
        // The order of the tests matters: the string is fetched only after the item is known to be
        // an object with a string under that key.
        if (!item.is_object() || !item.contains("function") || !item["function"].is_string() ||
            item["function"].get<std::string>().empty()) {
            reader.Error(where, "an event needs a non-empty \"function\" string");
            continue;
        }
        if (!reader.ReadTime(item, where, event.time)) {
            continue;
        }
        // An event exactly at the end is accepted: with a length of 2, a time of 2 passes and 2.1
        // is refused.
        if (event.time > clip.Length()) {
            reader.Error(where, fmt::format("time {} is past the clip's length {}", event.time, clip.Length()));
            continue;
        }
        event.functionName = item["function"].get<std::string>();
        event.stringParameter = reader.Value(item, "string", std::string(), where);
        event.floatParameter = reader.Value(item, "float", 0.0f, where);
        event.intParameter = reader.Value(item, "int", 0, where);
        clip.AddEvent(std::move(event));
    }
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : _name(std::move(name)), _length(std::max(length, 0.0f)), _loop(loop) {}

// Negative values assert in debug builds and become 0 otherwise. Keys and events already in the
// clip are not trimmed to a shorter length.
void AnimationClip::SetLength(float seconds) {
    assert(seconds >= 0.0f && "A clip's length is never negative");
    _length = std::max(seconds, 0.0f);
}

// Finds the curves for a path or appends empty ones. The key-adding methods use the reference at
// once and do not keep it, since adding another bone may move the stored curves.
BoneCurves& AnimationClip::Bone(std::string_view path) {
    const int index = FindBone(path);
    if (index >= 0) {
        return _bones[static_cast<size_t>(index)];
    }
    _bones.push_back(BoneCurves{std::string(path), {}, {}, {}});
    return _bones.back();
}

void AnimationClip::AddPositionKey(std::string_view path, float time, const glm::vec3& position) {
    InsertSorted(Bone(path).position, Vector3Key{time, position});
}

// The rotation is stored as given; code that calls this directly must pass a unit quaternion, as
// ReadRotation does.
void AnimationClip::AddRotationKey(std::string_view path, float time, const glm::quat& rotation) {
    InsertSorted(Bone(path).rotation, RotationKey{time, rotation});
}

void AnimationClip::AddScaleKey(std::string_view path, float time, const glm::vec3& scale) {
    InsertSorted(Bone(path).scale, Vector3Key{time, scale});
}

// Events at the same time stay in the order they were added. The time is not compared with the
// length here; ReadEvents does that for content.
void AnimationClip::AddEvent(AnimationEvent event) {
    auto at = std::upper_bound(_events.begin(), _events.end(), event.time,
                               [](float time, const AnimationEvent& other) { return time < other.time; });
    _events.insert(at, std::move(event));
}

// Linear search for an exact path match, giving -1 when there is none. Check for that before
// passing the result to Sample, which takes an unsigned index.
int AnimationClip::FindBone(std::string_view path) const {
    for (size_t i = 0; i < _bones.size(); ++i) {
        if (_bones[i].path == path) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

float AnimationClip::ClipTime(double stateTime) const {
    // Also keeps fmod from dividing by zero, which would give NaN.
    if (_length <= 0.0f) {
        return 0.0f;
    }
    if (_loop) {
        // With a length of 2, a state time of 5.5 gives 1.5 and a state time of 2 gives 0. The
        // remainder is taken in double, so a long running time keeps its precision until it is
        // narrowed.
        return static_cast<float>(std::fmod(stateTime, static_cast<double>(_length)));
    }
    // A clip that does not loop stays at its end: 5.5 becomes 2 for a length of 2.
    return static_cast<float>(std::min(stateTime, static_cast<double>(_length)));
}

// Channels without keys are left as they were in `pose`, and the returned bits tell which ones
// were written. `bone` must be a valid index, as it is not checked.
uint8_t AnimationClip::Sample(size_t bone, float time, BonePose& pose) const {
    const BoneCurves& curves = _bones[bone];
    uint8_t channels = 0;
    if (!curves.position.empty()) {
        pose.position = SampleVector(curves.position, time);
        channels |= CHANNEL_POSITION;
    }
    if (!curves.rotation.empty()) {
        pose.rotation = SampleRotation(curves.rotation, time);
        channels |= CHANNEL_ROTATION;
    }
    if (!curves.scale.empty()) {
        pose.scale = SampleVector(curves.scale, time);
        channels |= CHANNEL_SCALE;
    }
    return channels;
}

// Returns null only when the description is not an object or its length is unusable. Other
// problems still give a clip, without the faulty parts, so callers must look at `errors` as well
// as the pointer.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& description, std::string_view source,
                                                       ContentErrors& errors) {
    ClipReader reader(source, errors);
    if (!description.is_object()) {
        reader.Error("clip", "a clip description is a JSON object");
        return nullptr;
    }
    const auto length = description.find("length");
    float seconds = 0.0f;
    std::string error;
    if (length == description.end() || !JsonFile::ToFloat(*length, seconds, error) || seconds < 0.0f) {
        reader.Error("length", "must be a number of seconds >= 0");
        return nullptr;
    }
    const auto loop = description.find("loop");
    if (loop != description.end() && !loop->is_boolean()) {
        reader.Error("loop", "must be true or false");
    }
    // The name falls back to the source path. A `loop` of the wrong kind has been reported above
    // and counts as false here.
    auto clip = std::make_shared<AnimationClip>(reader.Value(description, "name", std::string(source), ""), seconds,
                                                loop != description.end() && loop->is_boolean() && loop->get<bool>());
    if (auto bones = description.find("bones"); bones != description.end()) {
        ReadBones(reader, *clip, *bones);
    }
    if (auto events = description.find("events"); events != description.end()) {
        ReadEvents(reader, *clip, *events);
    }
    return clip;
}

}  // namespace engine
