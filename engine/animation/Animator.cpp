/*
 * Plays a controller's layered state machines on a hierarchy of transforms. Advance drives one
 * frame: AdvanceLayer moves each layer's clock, collects the events passed and picks transitions,
 * then SamplePose mixes the clips into one pose, WritePose puts it on the bones, DeliverRootMotion
 * moves the object and DispatchEvents calls the handlers last. Two caches stand behind this: the
 * runtime (parameters and layer states), rebuilt when the controller changes, and the binding
 * (bones, curve tables, pose buffers), rebuilt while _bound is false. Parameter setters, Play and
 * CrossFade may come before Awake, so they build the runtime first.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/content/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Marks a curve whose bone was not found at Bind; SampleState skips it.
constexpr uint16_t NO_BONE = UINT16_MAX;
// The channels that root motion takes away from the root bone. WritePose uses the same pair to
// spot bones that need both set in one call.
constexpr uint8_t ROOT_MOTION_CHANNELS = CHANNEL_POSITION | CHANNEL_ROTATION;
// A frame that steps over more loops of a clip than this raises each event this many times
// at most: a stalled frame must not flood the handlers.
constexpr int MAX_PASSES_PER_FRAME = 4;
constexpr size_t PENDING_EVENT_RESERVE = 32;

// Blends `other` into `out` by `weight` for every channel either has; a channel only one of
// them has blends against the bone's rest value.
void BlendUnion(BonePose& out, uint8_t& outMask, const BonePose& other, uint8_t otherMask, const BonePose& rest,
                float weight) {
    // The result carries the channels of both sides, so a bone that one state leaves alone glides
    // to or from rest during a fade and does not jump.
    const uint8_t both = outMask | otherMask;
    if (both & CHANNEL_POSITION) {
        // Fading by 0.25 from a clip that holds the bone at 4 into one without a position curve,
        // with rest at 0, gives 3.
        const glm::vec3 from = (outMask & CHANNEL_POSITION) ? out.position : rest.position;
        const glm::vec3 to = (otherMask & CHANNEL_POSITION) ? other.position : rest.position;
        out.position = glm::mix(from, to, weight);
    }
    if (both & CHANNEL_ROTATION) {
        const glm::quat from = (outMask & CHANNEL_ROTATION) ? out.rotation : rest.rotation;
        const glm::quat to = (otherMask & CHANNEL_ROTATION) ? other.rotation : rest.rotation;
        out.rotation = glm::slerp(from, to, weight);
    }
    if (both & CHANNEL_SCALE) {
        const glm::vec3 from = (outMask & CHANNEL_SCALE) ? out.scale : rest.scale;
        const glm::vec3 to = (otherMask & CHANNEL_SCALE) ? other.scale : rest.scale;
        out.scale = glm::mix(from, to, weight);
    }
    outMask = both;
}

// Lays `layer` over `out` by `weight`, only on the channels the layer animates.
void BlendOver(BonePose& out, uint8_t& outMask, const BonePose& layer, uint8_t layerMask, const BonePose& rest,
               float weight) {
    // A channel the layer lacks keeps what lies below, whereas BlendUnion would pull it towards
    // rest.
    if (layerMask & CHANNEL_POSITION) {
        // With nothing below on this channel the blend starts from rest: rest 0, layer 2 and
        // weight 0.5 give 1.
        out.position = glm::mix((outMask & CHANNEL_POSITION) ? out.position : rest.position, layer.position, weight);
    }
    if (layerMask & CHANNEL_ROTATION) {
        out.rotation = glm::slerp((outMask & CHANNEL_ROTATION) ? out.rotation : rest.rotation, layer.rotation, weight);
    }
    if (layerMask & CHANNEL_SCALE) {
        out.scale = glm::mix((outMask & CHANNEL_SCALE) ? out.scale : rest.scale, layer.scale, weight);
    }
    outMask |= layerMask;
}

// The root's motion between two clip times of one pass, in the root's own frame at `from`.
void Segment(const AnimationClip& clip, size_t curve, float from, float to, glm::vec3& position, glm::quat& rotation) {
    BonePose start;
    BonePose end;
    clip.Sample(curve, from, start);
    clip.Sample(curve, to, end);
    // Undoing the start rotation expresses the difference in the root's own frame, so the travel
    // does not depend on which way the root faced when the segment began.
    const glm::quat inverse = glm::inverse(start.rotation);
    const glm::vec3 segmentPosition = inverse * (end.position - start.position);
    const glm::quat segmentRotation = inverse * end.rotation;
    // Segments chain: new travel is turned by the rotation gathered so far, so the position must
    // be added before the rotation is updated. After a segment that made a quarter turn, the next
    // one's forward travel goes sideways.
    position += rotation * segmentPosition;
    rotation = glm::normalize(rotation * segmentRotation);
}

}  // namespace

Animator::~Animator() {
    // The system keeps a raw pointer in its slot, so the slot must be emptied before this object
    // goes. _system is null when the animator is disabled or the system was destroyed first.
    if (_system != nullptr) {
        _system->Remove(_systemSlot);
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    // Restarts each layer at its default state, even when the same controller is set again, and
    // drops the pending events, which ends a dispatch that this call came from.
    ResetRuntime();
    // An inactive animator leaves the binding to OnEnable, which sees _bound cleared by
    // ResetRuntime.
    if (IsActiveAndEnabled()) {
        Bind();
    }
}

void Animator::SetSpeed(float speed) {
    // The negated test catches NaN too, which would otherwise stay in the layer times from then
    // on.
    if (!(speed >= 0.0f)) {
        Log::Warning("Animator on '{}': speed {} must be >= 0; 0 is used", Name(), speed);
        speed = 0.0f;
    }
    _speed = speed;
}

void Animator::SetRootBone(std::string path) {
    _rootBone = std::move(path);
    // The root bone decides which curves feed root motion, so the tables made by Bind are stale.
    // Running states and parameters stay as they are.
    _bound = false;
    if (IsActiveAndEnabled()) {
        Bind();
    }
}

// Looks the bones up again, even while disabled. Needed after the hierarchy below the animator
// changed, since Bind caches the transforms; their current local values become the new rest pose.
void Animator::Rebind() {
    _bound = false;
    Bind();
}

void Animator::Awake() {
    // Values set before this point survive, because the runtime then already matches the
    // controller and is not reset.
    EnsureRuntime();
}

void Animator::OnEnable() {
    EnsureRuntime();
    if (!_bound) {
        Bind();
    }
    // A second slot in the system would advance this animator twice a frame.
    if (_system == nullptr) {
        _system = GetEngine().System<AnimationSystem>();
        if (_system == nullptr) {
            // Parameters and states can still be set and read, but time stands still until a later
            // enable finds a system.
            Log::Warning("Animator on '{}': there is no animation system; it will not play", Name());
            return;
        }
        _systemSlot = _system->Add(*this);
    }
}

void Animator::OnDisable() {
    // Layer times, parameters and the binding are kept, so enabling again resumes where it
    // stopped. The slot number is dropped because the system renumbers its slots when it closes
    // gaps.
    if (_system != nullptr) {
        _system->Remove(_systemSlot);
        _system = nullptr;
        _systemSlot = UINT32_MAX;
    }
}

void Animator::EnsureRuntime() {
    // The controller field can also be written without SetController, as the field description at
    // the end of this file does, so the pointer that the runtime was built for is compared with
    // the current one.
    if (_runtimeController != _controller.get() || (_controller != nullptr && _layers.empty())) {
        ResetRuntime();
    }
}

void Animator::ResetRuntime() {
    _runtimeController = _controller.get();
    // The bone tables are indexed by the layers and states of the old controller and mean nothing
    // for the new one.
    _bound = false;
    _parameters.Reset(_controller.get());
    _layers.clear();
    // These point into clips of the old controller.
    _pendingEvents.clear();
    if (_controller == nullptr) {
        return;
    }
    _layers.resize(_controller->Layers().size());
    for (size_t i = 0; i < _layers.size(); ++i) {
        // EnterState marks the layer as just entered, so the first Advance also raises events at
        // time 0.
        EnterState(_layers[i], _controller->Layers()[i].defaultState, 0.0);
    }
}

// Turns bone paths into indices once, so that the per-frame code works on arrays. `paths` and
// _bones grow together, one entry per distinct path over all clips, which makes an index into one
// valid for the other.
void Animator::Bind() {
    _bones.clear();
    _clipBones.clear();
    _rootCurves.clear();
    _rootBoneIndex = -1;
    if (_controller == nullptr) {
        // Having nothing to bind counts as bound, or OnEnable would come back here each time.
        _bound = true;
        return;
    }
    // Views into the clips' own strings, which the controller holds during this call.
    PoolVector<std::string_view> paths;
    const auto& layers = _controller->Layers();
    _clipBones.resize(layers.size());
    for (size_t layer = 0; layer < layers.size(); ++layer) {
        _clipBones[layer].resize(layers[layer].states.size());
        for (size_t state = 0; state < layers[layer].states.size(); ++state) {
            const AnimationClip* clip = layers[layer].states[state].clip.get();
            if (clip == nullptr) {
                continue;
            }
            _clipBones[layer][state].reserve(clip->Bones().size());
            for (const BoneCurves& curves : clip->Bones()) {
                // Clips that animate the same path share one bone, which is what lets their poses
                // blend. A missing path is remembered as well, so it is warned about once per
                // binding.
                auto found = std::find(paths.begin(), paths.end(), std::string_view(curves.path));
                size_t index = static_cast<size_t>(found - paths.begin());
                if (found == paths.end()) {
                    paths.push_back(curves.path);
                    Transform* bone = curves.path.empty() ? &GetTransform() : GetTransform().Find(curves.path);
                    if (bone == nullptr) {
                        Log::Warning("Animator on '{}': clip '{}' animates '{}', which is not below it", Name(),
                                     clip->Name(), curves.path);
                    }
                    // A missing bone still gets an entry, which keeps `paths` and _bones in step.
                    Bone entry;
                    entry.transform.Reset(bone);
                    if (bone != nullptr) {
                        // Rest is whatever the bone holds at this moment; blends fall back on it
                        // for channels that a clip leaves out.
                        entry.rest = {bone->LocalPosition(), bone->LocalRotation(), bone->LocalScale()};
                    }
                    _bones.push_back(entry);
                }
                // One entry per curve, found or not. SampleState uses the position in this table
                // as the clip's own curve index, so leaving one out would shift those after it.
                _clipBones[layer][state].push_back(_bones[index].transform.WasSet() ? static_cast<uint16_t>(index)
                                                                                      : NO_BONE);
            }
        }
    }
    auto root = std::find(paths.begin(), paths.end(), std::string_view(_rootBone));
    // -1 turns root motion off, as no clip has curves for the root path. An empty root path
    // matches the curves of the animator's own object.
    _rootBoneIndex = root == paths.end() ? -1 : static_cast<int>(root - paths.begin());
    if (!layers.empty()) {
        // Root motion comes from the first layer alone. The table has one entry per state, with -1
        // where there is no clip or no root curve.
        for (const AnimatorState& state : layers[0].states) {
            _rootCurves.push_back(state.clip != nullptr ? state.clip->FindBone(_rootBone) : -1);
        }
    }
    const size_t count = _bones.size();
    // All pose buffers share the indices of _bones. The zeroed masks mean that no channel counts
    // as written until the next SamplePose, so ComposePose passes over bones that were bound in
    // between.
    _pose.assign(count, BonePose{});
    _poseMask.assign(count, 0);
    _layerPose.assign(count, BonePose{});
    _layerMask.assign(count, 0);
    _samplePose.assign(count, BonePose{});
    _sampleMask.assign(count, 0);
    _pendingEvents.reserve(PENDING_EVENT_RESERVE);
    _bound = true;
}

// Searches the hashes already reported and adds this one if it is new. Callers log on true, so a
// mistake repeated each frame is logged once.
bool Animator::FirstReport(PoolVector<int>& reported, int hash) {
    if (std::find(reported.begin(), reported.end(), hash) != reported.end()) {
        return false;
    }
    reported.push_back(hash);
    return true;
}

const std::string& Animator::ControllerName() const {
    // Static because the function returns a reference.
    static const std::string none = "none";
    return _controller != nullptr ? _controller->Name() : none;
}

void Animator::ReportIfFailed(bool written, int hash, AnimatorParameterType type, std::string_view name) {
    // The write is tested first: a successful one costs no search and leaves the hash unreported.
    if (!written && FirstReport(_reportedParameters, hash)) {
        Log::Warning("Animator on '{}' (controller '{}'): {}", Name(), ControllerName(),
                     _parameters.Problem(hash, type, name));
    }
}

// The const getters cannot build the runtime, so between the arrival of a controller and the next
// write or frame they answer from its defaults.
bool Animator::ParametersPending() const {
    return _runtimeController != _controller.get() && _controller != nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    // The runtime must be built before the write; built afterwards, its reset would wipe the
    // value. The other setters follow the same order.
    EnsureRuntime();
    // The name goes along for the warning; the overload that takes a hash has none to give.
    ReportIfFailed(_parameters.SetBool(StringToHash(name), value), StringToHash(name), AnimatorParameterType::Bool, name);
}

void Animator::SetBool(int hash, bool value) {
    EnsureRuntime();
    ReportIfFailed(_parameters.SetBool(hash, value), hash, AnimatorParameterType::Bool, {});
}

void Animator::SetInteger(std::string_view name, int value) {
    EnsureRuntime();
    ReportIfFailed(_parameters.SetInteger(StringToHash(name), value), StringToHash(name), AnimatorParameterType::Int, name);
}

void Animator::SetInteger(int hash, int value) {
    EnsureRuntime();
    ReportIfFailed(_parameters.SetInteger(hash, value), hash, AnimatorParameterType::Int, {});
}

void Animator::SetFloat(std::string_view name, float value) {
    EnsureRuntime();
    ReportIfFailed(_parameters.SetFloat(StringToHash(name), value), StringToHash(name), AnimatorParameterType::Float, name);
}

void Animator::SetFloat(int hash, float value) {
    EnsureRuntime();
    ReportIfFailed(_parameters.SetFloat(hash, value), hash, AnimatorParameterType::Float, {});
}

void Animator::SetTrigger(std::string_view name) {
    EnsureRuntime();
    ReportIfFailed(_parameters.SetTrigger(StringToHash(name), true), StringToHash(name), AnimatorParameterType::Trigger, name);
}

void Animator::SetTrigger(int hash) {
    EnsureRuntime();
    ReportIfFailed(_parameters.SetTrigger(hash, true), hash, AnimatorParameterType::Trigger, {});
}

void Animator::ResetTrigger(std::string_view name) {
    EnsureRuntime();
    // Clearing is a write of false through the same call as SetTrigger, so a failure is reported
    // in the same way.
    ReportIfFailed(_parameters.SetTrigger(StringToHash(name), false), StringToHash(name), AnimatorParameterType::Trigger, name);
}

void Animator::ResetTrigger(int hash) {
    EnsureRuntime();
    ReportIfFailed(_parameters.SetTrigger(hash, false), hash, AnimatorParameterType::Trigger, {});
}

bool Animator::GetBool(int hash) const {
    return ParametersPending() ? AnimatorParameters::Defaults(*_controller).GetBool(hash) : _parameters.GetBool(hash);
}

int Animator::GetInteger(int hash) const {
    return ParametersPending() ? AnimatorParameters::Defaults(*_controller).GetInteger(hash) : _parameters.GetInteger(hash);
}

float Animator::GetFloat(int hash) const {
    return ParametersPending() ? AnimatorParameters::Defaults(*_controller).GetFloat(hash) : _parameters.GetFloat(hash);
}

bool Animator::IsTriggerSet(int hash) const {
    return ParametersPending() ? AnimatorParameters::Defaults(*_controller).IsTriggerSet(hash) : _parameters.IsTriggerSet(hash);
}

bool Animator::FindState(int stateHash, int layer, int& foundLayer, int& foundState) const {
    if (_controller == nullptr) {
        return false;
    }
    const auto& layers = _controller->Layers();
    for (size_t i = 0; i < layers.size(); ++i) {
        // A negative layer searches all of them. The first match wins, so a name used in layers 0
        // and 2 means the state in layer 0.
        if (layer >= 0 && static_cast<size_t>(layer) != i) {
            continue;
        }
        for (size_t state = 0; state < layers[i].states.size(); ++state) {
            const AnimatorState& candidate = layers[i].states[state];
            // Either the full path or the bare name will do.
            if (candidate.fullPathHash == stateHash || candidate.nameHash == stateHash) {
                foundLayer = static_cast<int>(i);
                foundState = static_cast<int>(state);
                return true;
            }
        }
    }
    return false;
}

void Animator::EnterState(LayerRun& run, int state, double time) {
    run.state = state;
    run.time = time;
    run.previousTime = time;
    // Makes the next CollectEvents include the start time itself, so an event at exactly this time
    // is raised.
    run.entered = true;
    // Drops a fade in progress together with its target.
    run.next = -1;
    run.fadeElapsed = 0.0f;
    run.fadeDuration = 0.0f;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    EnsureRuntime();
    int foundLayer = 0;
    int foundState = 0;
    if (!FindState(StringToHash(state), layer, foundLayer, foundState)) {
        if (FirstReport(_reportedStates, StringToHash(state))) {
            Log::Warning("Animator on '{}' (controller '{}'): no state '{}' to play", Name(), ControllerName(), state);
        }
        return;
    }
    const AnimatorState& target = _controller->Layers()[static_cast<size_t>(foundLayer)].states[static_cast<size_t>(foundState)];
    // normalizedTime counts clip lengths: 0.5 in a clip of 1.2 seconds starts at 0.6 seconds.
    // Without a clip the state starts at 0.
    const double length = target.clip != nullptr ? target.clip->Length() : 0.0;
    EnterState(_layers[static_cast<size_t>(foundLayer)], foundState, normalizedTime * length);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    EnsureRuntime();
    int foundLayer = 0;
    int foundState = 0;
    if (!FindState(stateHash, layer, foundLayer, foundState)) {
        if (FirstReport(_reportedStates, stateHash)) {
            Log::Warning("Animator on '{}' (controller '{}'): no state with hash {} to play", Name(), ControllerName(),
                         stateHash);
        }
        return;
    }
    const AnimatorState& target = _controller->Layers()[static_cast<size_t>(foundLayer)].states[static_cast<size_t>(foundState)];
    const double length = target.clip != nullptr ? target.clip->Length() : 0.0;
    EnterState(_layers[static_cast<size_t>(foundLayer)], foundState, normalizedTime * length);
}

void Animator::CrossFade(std::string_view state, float duration, int layer) {
    EnsureRuntime();
    int foundLayer = 0;
    int foundState = 0;
    if (!FindState(StringToHash(state), layer, foundLayer, foundState)) {
        if (FirstReport(_reportedStates, StringToHash(state))) {
            Log::Warning("Animator on '{}' (controller '{}'): no state '{}' to cross-fade to", Name(), ControllerName(),
                         state);
        }
        return;
    }
    LayerRun& run = _layers[static_cast<size_t>(foundLayer)];
    // Progress is computed as elapsed over duration, so a fade of no length becomes a plain entry.
    // This keeps fadeDuration above zero whenever a next state is set.
    if (duration <= 0.0f) {
        EnterState(run, foundState, 0.0);
        return;
    }
    // The current state keeps playing until the fade ends. A fade already running is replaced, and
    // the new one starts from the current state, not from the half-blended pose.
    run.next = foundState;
    run.nextTime = 0.0;
    run.nextPreviousTime = 0.0;
    // The target has its own flag, so its events at time 0 are raised in the first frame that
    // advances it.
    run.nextEntered = true;
    run.fadeElapsed = 0.0f;
    run.fadeDuration = duration;
}

bool Animator::IsInState(std::string_view state, int layer) const {
    const int hash = StringToHash(state);
    if (_controller == nullptr || layer < 0 || static_cast<size_t>(layer) >= _layers.size()) {
        return false;
    }
    // During a fade the state being left still counts as current; IsInTransition tells that
    // another is coming in.
    const AnimatorState& current =
        _controller->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(_layers[static_cast<size_t>(layer)].state)];
    return current.nameHash == hash || current.fullPathHash == hash;
}

int Animator::CurrentStateHash(int layer) const {
    // The layer list is empty until the runtime is built, so an early call gets 0.
    if (_controller == nullptr || layer < 0 || static_cast<size_t>(layer) >= _layers.size()) {
        return 0;
    }
    const LayerRun& run = _layers[static_cast<size_t>(layer)];
    return _controller->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)].fullPathHash;
}

float Animator::NormalizedTime(int layer) const {
    if (_controller == nullptr || layer < 0 || static_cast<size_t>(layer) >= _layers.size()) {
        return 0.0f;
    }
    const LayerRun& run = _layers[static_cast<size_t>(layer)];
    const AnimatorState& state = _controller->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)];
    const float length = state.clip != nullptr ? state.clip->Length() : 0.0f;
    // Not wrapped: 3 seconds into a looping clip of 1.2 seconds gives 2.5. A state without length
    // reads as finished.
    return length > 0.0f ? static_cast<float>(run.time / length) : 1.0f;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < _layers.size() && _layers[static_cast<size_t>(layer)].next >= 0;
}

glm::vec3 Animator::RootPosition() const {
    // Meant to be read before the object is moved, as in an OnAnimatorMove hook: the current
    // position plus this frame's delta, which is already in world space.
    return GetTransform().Position() + _deltaPosition;
}

glm::quat Animator::RootRotation() const {
    // Unlike the position delta, this one is in the object's own frame, hence on the right.
    return glm::normalize(GetTransform().Rotation() * _deltaRotation);
}

void Animator::RemoveEventHandlers(const Component* owner) {
    std::erase_if(_handlers, [owner](const EventHandler& handler) { return handler.owner.Get() == owner; });
}

void Animator::Advance(float deltaTime) {
    EnsureRuntime();
    if (_controller == nullptr || _layers.empty()) {
        return;
    }
    if (!_bound) {
        Bind();
    }
    // Handlers may replace the controller; the clips they were raised from stay alive until
    // the dispatch is over.
    const std::shared_ptr<const AnimatorController> keepAlive = _controller;
    // At speed 0 the frame still runs: the pose is written and a state just entered raises its
    // starting events, but no time passes.
    const float scaled = deltaTime * _speed;
    _pendingEvents.clear();
    // Cleared here because ComputeRootMotion returns early when there is no root to follow.
    _deltaPosition = glm::vec3(0.0f);
    _deltaRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Layers share the parameters and run in order, so a trigger consumed by a lower layer is gone
    // for those above it.
    for (size_t layer = 0; layer < _layers.size(); ++layer) {
        AdvanceLayer(layer, scaled);
    }
    SamplePose();
    // Pose, then movement, then events: handlers see the bones and the object where this frame
    // puts them. A state that a handler plays shows from the next frame on.
    WritePose();
    DeliverRootMotion();
    DispatchEvents();
}

void Animator::AdvanceLayer(size_t layer, float deltaTime) {
    LayerRun& run = _layers[layer];
    const AnimatorLayer& definition = _controller->Layers()[layer];
    const AnimatorState& state = definition.states[static_cast<size_t>(run.state)];
    // The span from previousTime to time is this frame's window for events, root motion and exit
    // times.
    run.previousTime = run.time;
    // Time is not wrapped at the loop; the double keeps small steps accurate when a state plays
    // for long.
    run.time += static_cast<double>(deltaTime) * state.speed;
    CollectEvents(state, run.previousTime, run.time, run.entered);
    run.entered = false;
    // Both states of a fade advance and raise events, including the one being left.
    if (run.next >= 0) {
        const AnimatorState& next = definition.states[static_cast<size_t>(run.next)];
        run.nextPreviousTime = run.nextTime;
        run.nextTime += static_cast<double>(deltaTime) * next.speed;
        CollectEvents(next, run.nextPreviousTime, run.nextTime, run.nextEntered);
        run.nextEntered = false;
        // Fades run on the animator's time, without the speeds of the two states.
        run.fadeElapsed += deltaTime;
    }
    if (layer == 0) {
        // Must come before TryTransitions: a transition of no length resets the window, and this
        // frame's motion would be lost.
        ComputeRootMotion(run);
    }
    if (run.next >= 0 && run.fadeElapsed >= run.fadeDuration) {
        // The target takes over with its own clock and does not restart. At speed 1, a fade of
        // 0.25 seconds in steps of 0.1 ends in the third frame with the time at 0.3.
        run.state = run.next;
        run.time = run.nextTime;
        run.previousTime = run.nextPreviousTime;
        // Its starting events were raised in the first frame of the fade.
        run.entered = false;
        run.next = -1;
    }
    // Transitions do not interrupt a fade, though Play and CrossFade replace one. A fade that
    // ended just above lets a new transition start in the same frame.
    if (run.next < 0) {
        TryTransitions(layer);
    }
}

bool Animator::TryTransitions(size_t layer) {
    LayerRun& run = _layers[layer];
    const AnimatorLayer& definition = _controller->Layers()[layer];
    const AnimatorState& from = definition.states[static_cast<size_t>(run.state)];
    const AnimatorTransition* taken = nullptr;
    // Any-state transitions are tried before the state's own, and in each list the first ready one
    // wins, so their order is their priority.
    for (const AnimatorTransition& transition : definition.anyStateTransitions) {
        // Without the test for self, a condition that stays true would start its destination again
        // and again.
        if ((transition.canTransitionToSelf || transition.destination != run.state) &&
            TransitionReady(transition, run, from)) {
            taken = &transition;
            break;
        }
    }
    for (size_t i = 0; taken == nullptr && i < from.transitions.size(); ++i) {
        if (TransitionReady(from.transitions[i], run, from)) {
            taken = &from.transitions[i];
        }
    }
    if (taken == nullptr) {
        return false;
    }
    // Only the transition taken consumes its triggers; the ones that were passed over leave theirs
    // set.
    _parameters.ConsumeTriggers(*taken);
    // The new state is sampled at time 0 this frame and advances from the next one on.
    if (taken->duration <= 0.0f) {
        EnterState(run, taken->destination, 0.0);
        return true;
    }
    // This frame still shows the old state alone, as the fade is at 0; blending begins with the
    // next Advance.
    run.next = taken->destination;
    run.nextTime = 0.0;
    run.nextPreviousTime = 0.0;
    run.nextEntered = true;
    run.fadeElapsed = 0.0f;
    run.fadeDuration = taken->duration;
    return true;
}

bool Animator::TransitionReady(const AnimatorTransition& transition, const LayerRun& run,
                               const AnimatorState& from) const {
    // Nothing would hold such a transition back, so it counts as not ready instead of firing at
    // once.
    if (transition.conditions.empty() && !transition.hasExitTime) {
        return false;
    }
    for (const AnimatorCondition& condition : transition.conditions) {
        if (!_parameters.Holds(condition)) {
            return false;
        }
    }
    if (!transition.hasExitTime) {
        return true;
    }
    const double length = from.clip != nullptr ? from.clip->Length() : 0.0;
    // Without length there is no fraction to wait for, so the exit time counts as reached.
    if (length <= 0.0) {
        return true;
    }
    const double now = run.time / length;
    const double before = run.previousTime / length;
    const double exitTime = transition.exitTime;
    if (now < exitTime) {
        return false;
    }
    // Here the exit time is a threshold: once passed it stays passed, so the conditions may come
    // true later.
    if (!from.clip->IsLooping() || exitTime >= 1.0) {
        return true;
    }
    // A looping state leaves at that fraction of a loop: the last such point must lie in this frame.
    const double lastPoint = exitTime + std::floor(now - exitTime);
    // With exit time 0.75, going from 1.7 to 1.8 loops gives a last point of 1.75 and leaves. From
    // 1.8 to 1.9 the point is still 1.75, now behind, so the state waits for 2.75. The second test
    // admits exit time 0 in the first frame, where the point equals the start.
    return lastPoint > before || (run.previousTime == 0.0 && lastPoint == 0.0);
}

// Turns a span of unwrapped state time into spans within the clip. A span excludes its start and
// includes its end, so an event on the border of two frames belongs to the earlier one;
// inclusiveStart adds the start for a state just entered.
void Animator::CollectEvents(const AnimatorState& state, double from, double to, bool inclusiveStart) {
    const AnimationClip* clip = state.clip.get();
    if (clip == nullptr || clip->Events().empty()) {
        return;
    }
    const double length = clip->Length();
    if (length <= 0.0) {
        // A clip without length raises its events at time 0 on entry and is then silent.
        if (inclusiveStart) {
            CollectPass(*clip, 0.0f, 0.0f, true);
        }
        return;
    }
    if (!clip->IsLooping()) {
        // Both ends stop at the clip's end; once past it they are equal and nothing is raised
        // again.
        const float start = static_cast<float>(std::min(from, length));
        const float end = static_cast<float>(std::min(to, length));
        if (end > start || inclusiveStart) {
            CollectPass(*clip, start, end, inclusiveStart);
        }
        return;
    }
    const double firstPass = std::floor(from / length);
    const double lastPass = std::floor(to / length);
    // Reduced to a single pass in double before narrowing, so a long-running loop loses no
    // precision to the float.
    const auto startInPass = static_cast<float>(from - firstPass * length);
    const auto endInPass = static_cast<float>(to - lastPass * length);
    if (firstPass == lastPass) {
        if (endInPass > startInPass || inclusiveStart) {
            CollectPass(*clip, startInPass, endInPass, inclusiveStart);
        }
        return;
    }
    // For length 1.2 and a step from 1.0 to 1.5, this takes the events after 1.0 up to 1.2, and
    // the last call those from 0 to 0.3. Passes after the first include time 0, which the tail
    // does not cover.
    CollectPass(*clip, startInPass, static_cast<float>(length), inclusiveStart);
    // The full passes between the two partial ones: at length 1.2, a step from 1.0 to 5.0 touches
    // passes 0 to 4 and has 3. The cap applies to these alone; the partial passes come on top.
    const int wholePasses = std::min(static_cast<int>(lastPass - firstPass) - 1, MAX_PASSES_PER_FRAME);
    for (int pass = 0; pass < wholePasses; ++pass) {
        CollectPass(*clip, 0.0f, static_cast<float>(length), true);
    }
    CollectPass(*clip, 0.0f, endInPass, true);
}

void Animator::CollectPass(const AnimationClip& clip, float from, float to, bool inclusiveStart) {
    for (const AnimationEvent& event : clip.Events()) {
        // Relies on the clip keeping its events sorted by time.
        if (event.time > to) {
            break;
        }
        if (event.time > from || (inclusiveStart && event.time >= from)) {
            // Stores a pointer into the clip, not a copy of the event.
            _pendingEvents.push_back({&event});
        }
    }
}

void Animator::SampleState(size_t layer, int state, double time, PoolVector<BonePose>& pose,
                           PoolVector<uint8_t>& mask) {
    // Clearing the masks is enough, since a pose is not read where its mask is 0.
    std::fill(mask.begin(), mask.end(), uint8_t{0});
    const AnimationClip* clip = _controller->Layers()[layer].states[static_cast<size_t>(state)].clip.get();
    if (clip == nullptr) {
        return;
    }
    const float clipTime = clip->ClipTime(time);
    const PoolVector<uint16_t>& bones = _clipBones[layer][static_cast<size_t>(state)];
    for (size_t curve = 0; curve < bones.size(); ++curve) {
        const uint16_t bone = bones[curve];
        if (bone == NO_BONE) {
            continue;
        }
        // Starting from rest gives the channels without curves a defined value.
        pose[bone] = _bones[bone].rest;
        uint8_t channels = clip->Sample(curve, clipTime, pose[bone]);
        if (static_cast<int>(bone) == _rootBoneIndex) {
            // The root's travel is root motion, never a move of the root bone itself.
            channels &= static_cast<uint8_t>(~ROOT_MOTION_CHANNELS);
        }
        mask[bone] = channels;
    }
}

void Animator::SamplePose() {
    std::fill(_poseMask.begin(), _poseMask.end(), uint8_t{0});
    for (size_t layer = 0; layer < _layers.size(); ++layer) {
        // The base layer counts in full, whatever weight its definition has.
        const float weight = layer == 0 ? 1.0f : _controller->Layers()[layer].weight;
        if (weight <= 0.0f) {
            continue;
        }
        const LayerRun& run = _layers[layer];
        // The two states of a fade are mixed first and the result is laid over the lower layers,
        // so the layer's weight applies to the mix as a whole.
        SampleState(layer, run.state, run.time, _layerPose, _layerMask);
        if (run.next >= 0) {
            SampleState(layer, run.next, run.nextTime, _samplePose, _sampleMask);
            const float fade = std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f);
            for (size_t bone = 0; bone < _bones.size(); ++bone) {
                BlendUnion(_layerPose[bone], _layerMask[bone], _samplePose[bone], _sampleMask[bone], _bones[bone].rest,
                           fade);
            }
        }
        BlendLayer(layer, std::min(weight, 1.0f));
    }
}

void Animator::BlendLayer(size_t layer, float weight) {
    for (size_t bone = 0; bone < _bones.size(); ++bone) {
        if (layer == 0 || _poseMask[bone] == 0) {
            // Nothing below to blend with: the layer's pose against the rest pose.
            if (_layerMask[bone] != 0) {
                // Drops what an earlier frame left here. At weight 0.5 the bone ends halfway
                // between rest and the layer's pose.
                _pose[bone] = _bones[bone].rest;
                _poseMask[bone] = 0;
                BlendOver(_pose[bone], _poseMask[bone], _layerPose[bone], _layerMask[bone], _bones[bone].rest,
                          layer == 0 ? 1.0f : weight);
            }
            continue;
        }
        BlendOver(_pose[bone], _poseMask[bone], _layerPose[bone], _layerMask[bone], _bones[bone].rest, weight);
    }
}

void Animator::WritePose() {
    for (size_t bone = 0; bone < _bones.size(); ++bone) {
        const uint8_t mask = _poseMask[bone];
        // A bone that nothing animates this frame keeps its transform as it is.
        if (mask == 0) {
            continue;
        }
        Transform* transform = _bones[bone].transform.Get();
        // The bone may have been destroyed since Bind.
        if (transform == nullptr) {
            continue;
        }
        const BonePose& pose = _pose[bone];
        if ((mask & ROOT_MOTION_CHANNELS) == ROOT_MOTION_CHANNELS) {
            transform->SetLocalPositionAndRotation(pose.position, pose.rotation);
        } else if (mask & CHANNEL_POSITION) {
            transform->SetLocalPosition(pose.position);
        } else if (mask & CHANNEL_ROTATION) {
            transform->SetLocalRotation(pose.rotation);
        }
        if (mask & CHANNEL_SCALE) {
            transform->SetLocalScale(pose.scale);
        }
    }
}

void Animator::ComposePose() const {
    // Handlers may have changed the binding since the pose was written. Without a controller Bind
    // empties _bones but leaves the masks, hence the smaller count.
    const size_t bones = std::min(_bones.size(), _poseMask.size());
    for (size_t bone = 0; bone < bones; ++bone) {
        // The matrix is asked for so that the transform works it out now; the value itself is not
        // needed here.
        if (_poseMask[bone] != 0) {
            if (const Transform* transform = _bones[bone].transform.Get()) {
                (void)transform->LocalToWorldMatrix();
            }
        }
    }
}

void Animator::StateRootMotion(int state, double from, double to, glm::vec3& position, glm::quat& rotation) const {
    position = glm::vec3(0.0f);
    rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const int curve = _rootCurves[static_cast<size_t>(state)];
    const AnimationClip* clip = _controller->Layers()[0].states[static_cast<size_t>(state)].clip.get();
    // A state without root curves, length or elapsed time yields no motion, which is what the
    // outputs already hold.
    if (curve < 0 || clip == nullptr || clip->Length() <= 0.0f || to <= from) {
        return;
    }
    const auto index = static_cast<size_t>(curve);
    const double length = clip->Length();
    if (!clip->IsLooping()) {
        Segment(*clip, index, static_cast<float>(std::min(from, length)), static_cast<float>(std::min(to, length)),
                position, rotation);
        return;
    }
    // Split into passes as in CollectEvents, because the root jumps back at the seam. With length
    // 1 and one unit of travel per loop, 0.9 to 1.2 gives 0.1 plus 0.2; subtracting the two
    // samples directly would give -0.7.
    const double firstPass = std::floor(from / length);
    const double lastPass = std::floor(to / length);
    const auto startInPass = static_cast<float>(from - firstPass * length);
    const auto endInPass = static_cast<float>(to - lastPass * length);
    if (firstPass == lastPass) {
        Segment(*clip, index, startInPass, endInPass, position, rotation);
        return;
    }
    Segment(*clip, index, startInPass, static_cast<float>(length), position, rotation);
    // Capped like the events, so a stalled frame moves the object by at most this many whole loops
    // plus the two ends.
    const int wholePasses = std::min(static_cast<int>(lastPass - firstPass) - 1, MAX_PASSES_PER_FRAME);
    for (int pass = 0; pass < wholePasses; ++pass) {
        // Segment builds on the motion gathered so far, so the passes must run in time order.
        Segment(*clip, index, 0.0f, static_cast<float>(length), position, rotation);
    }
    Segment(*clip, index, 0.0f, endInPass, position, rotation);
}

void Animator::ComputeRootMotion(const LayerRun& run) {
    if (_rootBoneIndex < 0 || _rootCurves.empty()) {
        return;
    }
    glm::vec3 position;
    glm::quat rotation;
    StateRootMotion(run.state, run.previousTime, run.time, position, rotation);
    if (run.next >= 0) {
        glm::vec3 nextPosition;
        glm::quat nextRotation;
        StateRootMotion(run.next, run.nextPreviousTime, run.nextTime, nextPosition, nextRotation);
        // Travel is mixed like the pose: 0.4 from the old state and 0.8 from the new one at fade
        // 0.25 give 0.5.
        const float fade = std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f);
        position = glm::mix(position, nextPosition, fade);
        rotation = glm::slerp(rotation, nextRotation, fade);
    }
    const Transform& transform = GetTransform();
    // The clip's travel is scaled first and then turned into world space: 0.3 along Z at scale 2
    // becomes 0.6 along the object's own Z.
    _deltaPosition = transform.Rotation() * (position * transform.LossyScale());
    _deltaRotation = rotation;
}

void Animator::DeliverRootMotion() {
    bool handedOver = false;
    GameObject& object = GetGameObject();
    // Hooks may add or remove components; the count is read again each time round.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        // One active receiver is enough to take over the move, and the default below is then
        // skipped even with _applyRootMotion set. Receivers are also called in frames without
        // motion.
        if (&component != this && component.Type().receivesAnimatorMove && component.IsActiveAndEnabled()) {
            detail::ComponentAccess::CallOnAnimatorMove(component);
            handedOver = true;
        }
    }
    if (!handedOver && _applyRootMotion && _rootBoneIndex >= 0) {
        Transform& transform = GetTransform();
        transform.SetPositionAndRotation(RootPosition(), RootRotation());
    }
}

void Animator::DispatchEvents() {
    bool pruneHandlers = false;
    // Handlers may play states, add handlers or disable this animator; indices are read again
    // each time round, and a disabled animator raises nothing more.
    for (size_t i = 0; i < _pendingEvents.size() && IsActiveAndEnabled(); ++i) {
        // Refers to the event in the clip, not to the list entry, because a handler that sets
        // another controller clears the list.
        const AnimationEvent& event = *_pendingEvents[i].event;
        const int hash = StringToHash(event.functionName);
        bool handled = false;
        for (size_t h = 0; h < _handlers.size(); ++h) {
            if (_handlers[h].functionHash != hash) {
                continue;
            }
            // Copied because the call may add handlers, and a growing list would move the entry
            // while it is in use.
            const EventHandler handler = _handlers[h];
            Component* owner = handler.owner.Get();
            if (owner == nullptr) {
                // Removal waits until the loops are done, as erasing here would shift the entries
                // being walked.
                pruneHandlers = true;
                continue;
            }
            // The search goes on after a match, so several components can answer the same event.
            handled = true;
            handler.invoke(handler, *owner, event);
        }
        if (!handled && FirstReport(_reportedEvents, hash)) {
            Log::Warning("Animator on '{}' (controller '{}'): no handler for clip event '{}'", Name(), ControllerName(),
                         event.functionName);
        }
    }
    _pendingEvents.clear();
    if (pruneHandlers) {
        std::erase_if(_handlers, [](const EventHandler& handler) { return handler.owner.Get() == nullptr; });
    }
}

// Describes the controller field to the content code as a custom asset field. The three statics
// are linked by pointers, so they need static storage to stay valid for whoever holds the returned
// type.
const FieldType& FieldTypeTraits<std::shared_ptr<const AnimatorController>>::Get() {
    // Content names the controller's file; the asset registry that loaded it owns it, so the
    // field holds it without sharing ownership.
    static const AssetFieldInfo info{AnimatorController::AssetKind, [](void* field, const void* asset, const std::string*) {
                                         *static_cast<std::shared_ptr<const AnimatorController>*>(field) =
                                             std::shared_ptr<const AnimatorController>(
                                                 std::shared_ptr<const void>(), static_cast<const AnimatorController*>(asset));
                                     }};
    static const CustomFieldOps ops{"asset", &info};
    static const FieldType type = [] {
        FieldType result;
        result.kind = FieldKind::Custom;
        result.name = "asset";
        result.size = sizeof(std::shared_ptr<const AnimatorController>);
        result.assign = &detail::Assign<std::shared_ptr<const AnimatorController>>;
        result.custom = &ops;
        return result;
    }();
    return type;
}

}  // namespace engine
