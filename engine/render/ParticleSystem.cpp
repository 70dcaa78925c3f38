/*
 * Simulates particles in a preallocated array whose first _aliveCount entries are the live ones.
 * Play resets the cycle clock and sorts the bursts; Simulate then ages and moves the live
 * particles, advances the clock and emits what is due, looping or stopping at the duration. New
 * particles are placed in world space, on a simple shape or on triangles sampled from a posed
 * skinned mesh, so they do not follow the object afterwards.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ActiveList.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

constexpr float GRAVITY = 9.81f;
constexpr int MAX_PARTICLE_LIMIT = 100000;
// Frame times add up with rounding errors (60 frames of 1/60 s may come to just under 1 s): a
// time within this much of a mark has reached it.
constexpr double TIME_EPSILON = 1e-6;

ActiveList<ParticleSystem>& EnabledList() {
    static ActiveList<ParticleSystem> list;
    return list;
}

// Seeds for systems that leave randomSeed at 0: a fixed sequence, so runs repeat exactly.
uint64_t NextAutomaticSeed() {
    static uint64_t counter = 0;
    return 0x5eed0000u + counter++;
}

// An even z with an even angle covers the sphere evenly, where two even angles would crowd the
// poles. The ring is the circle's radius at that height: z 0.6 gives 0.8.
glm::vec3 RandomDirection(Random& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, glm::two_pi<float>());
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Picks a triangle in proportion to its area. Areas 2, 1 and 5 are stored as 2, 3 and 8, so a pick
// of 2.5 finds index 1. The result is held to the last index in case the pick lies past the final
// total; the list must not be empty.
size_t PickTriangle(const PoolVector<float>& cumulativeAreas, float pick) {
    const auto found = std::lower_bound(cumulativeAreas.begin(), cumulativeAreas.end(), pick);
    return std::min(static_cast<size_t>(found - cumulativeAreas.begin()), cumulativeAreas.size() - 1);
}

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::AllEnabled() {
    return EnabledList().Items();
}

void ParticleSystem::SetRandomSeed(int seed) {
    _randomSeed = seed;
    // Restarts the random sequence; each call with 0 takes the next automatic seed rather than
    // repeating the last one.
    _random.Seed(_randomSeed != 0 ? static_cast<uint64_t>(_randomSeed) : NextAutomaticSeed());
}

void ParticleSystem::Awake() {
    _random.Seed(_randomSeed != 0 ? static_cast<uint64_t>(_randomSeed) : NextAutomaticSeed());
    _renderer.Reset(GetComponent<ParticleSystemRenderer>());
    // Passing the field through its own setter clamps it and allocates the particle array before
    // anything is emitted.
    SetMaxParticles(_maxParticles);
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const {
    // Looked up again while the cached pointer is null, so a renderer added after Awake is still
    // found.
    if (_renderer.Get() == nullptr) {
        _renderer.Reset(GetComponent<ParticleSystemRenderer>());
    }
    return _renderer.Get();
}

void ParticleSystem::OnEnable() {
    EnabledList().Add(this);
    if (_playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    EnabledList().Remove(this);
    // Clearing here means that enabling the system again does not bring old particles back.
    Stop(true);
}

void ParticleSystem::SetDuration(float seconds) {
    // Written as a negation so that NaN is refused too. The cycle loop in Simulate needs a
    // positive duration to end.
    if (!(seconds > 0.0f)) {
        Log::Error("ParticleSystem on '{}': duration {} ignored (must be > 0)", Name(), seconds);
        return;
    }
    _duration = seconds;
}

void ParticleSystem::SetMaxParticles(int count) {
    if (count < 0 || count > MAX_PARTICLE_LIMIT) {
        Log::Error("ParticleSystem on '{}': maxParticles {} out of 0..{}; clamped", Name(), count, MAX_PARTICLE_LIMIT);
        count = std::clamp(count, 0, MAX_PARTICLE_LIMIT);
    }
    _maxParticles = count;
    _particles.resize(static_cast<size_t>(count));
    // Keeps the live range inside the array: lowering the limit to 50 with 80 alive keeps the
    // first 50.
    _aliveCount = std::min(_aliveCount, count);
}

void ParticleSystem::SetShapeSkinnedMeshRenderer(SkinnedMeshRenderer* renderer) {
    _shapeSkinnedMesh.Reset(renderer);
    _shape = ParticleShape::SkinnedMeshRenderer;
}

void ParticleSystem::Play() {
    // Playing again while emitting does not restart the cycle; call Stop first for that. Particles
    // still alive from an earlier play are kept.
    if (_emitting) {
        return;
    }
    _emitting = true;
    _time = 0.0f;
    _rateAccumulator = 0.0f;
    _nextBurst = 0;
    _emittedCount = 0;
    // Insertion sort: bursts are few, and it keeps their order and takes no memory.
    for (size_t index = 1; index < _bursts.size(); ++index) {
        for (size_t at = index; at > 0 && _bursts[at].time < _bursts[at - 1].time; --at) {
            std::swap(_bursts[at], _bursts[at - 1]);
        }
    }
    if (_shape == ParticleShape::SkinnedMeshRenderer) {
        // Sampled once per play, so later bursts of the same play still come from the pose the
        // mesh had here.
        SampleSurface();
    }
}

void ParticleSystem::Stop(bool clear) {
    // Without clear, the live particles stay and Simulate keeps ageing them until they expire.
    _emitting = false;
    ReleaseSurface();
    if (clear) {
        Clear();
    }
}

void ParticleSystem::Clear() {
    _aliveCount = 0;
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
    if (!_colorOverLifetime.enabled) {
        return particle.color;
    }
    // EmitOne gives every particle a lifetime above zero, so this division holds.
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    return Multiply(particle.color, Lerp(_colorOverLifetime.start, _colorOverLifetime.end, t));
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    if (!_sizeOverLifetime.enabled) {
        return particle.size;
    }
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    // Going from 1 to 0, a particle aged 0.5 s of 2 s has t 0.25 and is drawn at 0.75 of its size.
    return particle.size * (_sizeOverLifetime.start + (_sizeOverLifetime.end - _sizeOverLifetime.start) * t);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime <= 0.0f || (!_emitting && _aliveCount == 0)) {
        return;
    }
    // Ageing comes before emission, so particles born in this step start at age 0 and are not
    // moved until the next one.
    AgeParticles(deltaTime);
    if (!_emitting) {
        return;
    }
    _time += deltaTime;
    _rateAccumulator += _emissionRate * deltaTime;
    EmitDue();
    // With a duration of 1 s, a step from 0.9 to 1.2 first fires the bursts up to 1, then wraps to
    // 0.2 and fires those up to 0.2. A step longer than several cycles repeats this for each.
    while (_emitting && _time + TIME_EPSILON >= _duration) {
        if (!_looping) {
            _emitting = false;
            _time = _duration;
            ReleaseSurface();
            break;
        }
        // Within the epsilon the time may still be just short of the duration, and the subtraction
        // would go below zero.
        _time = std::max(_time - _duration, 0.0);
        _nextBurst = 0;
        EmitDue();
    }
}

void ParticleSystem::AgeParticles(float deltaTime) {
    const glm::vec3 gravity{0.0f, -GRAVITY * _gravityModifier, 0.0f};
    int index = 0;
    while (index < _aliveCount) {
        Particle& particle = _particles[static_cast<size_t>(index)];
        particle.age += deltaTime;
        if (particle.age >= particle.lifetime) {
            // The last live particle fills the gap, and the index stays put so that one is aged as
            // well. If 5 are alive and index 1 expires, particle 4 moves to slot 1. Array order is
            // therefore not age order.
            particle = _particles[static_cast<size_t>(--_aliveCount)];
            continue;
        }
        particle.velocity += gravity * deltaTime;
        particle.position += particle.velocity * deltaTime;
        ++index;
    }
}

// Bursts reached in this cycle and the whole particles the rate has built up.
void ParticleSystem::EmitDue() {
    // Capped at the duration, so a long step does not fire bursts set beyond the end of the cycle.
    const double cycleTime = std::min(_time, static_cast<double>(_duration)) + TIME_EPSILON;
    while (_nextBurst < _bursts.size() && _bursts[_nextBurst].time <= cycleTime) {
        Emit(std::max(_bursts[_nextBurst].count, 0));
        ++_nextBurst;
    }
    // The fraction carries over: 25 per second in steps of 0.1 s builds up 2.5, emits 2 and keeps
    // 0.5, so the next step emits 3.
    const int fromRate = static_cast<int>(_rateAccumulator);
    _rateAccumulator -= static_cast<float>(fromRate);
    Emit(fromRate);
}

void ParticleSystem::Emit(int count) {
    // Counts what was asked for, not what was made. At 90 alive of 100, a call for 20 makes 10,
    // adds 20 here and drops the rest for good.
    _emittedCount += count;
    for (int made = 0; made < count && _aliveCount < _maxParticles; ++made) {
        EmitOne();
    }
}

void ParticleSystem::EmitOne() {
    const Transform& transform = GetTransform();
    const glm::vec3 lossy = glm::abs(transform.LossyScale());
    // The largest axis scales both speed and size: a scale of (1, 2, -3) gives 3.
    const float scale = std::max(lossy.x, std::max(lossy.y, lossy.z));
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    // Surface samples are used as they are, without this object's transform. When no surface can
    // be used, the shape path takes over, which treats the skinned-mesh shape as a sphere.
    if (!(_shape == ParticleShape::SkinnedMeshRenderer && PlaceOnSurface(position, direction))) {
        PlaceOnShape(position, direction);
        position = transform.TransformPoint(position);
        direction = glm::normalize(transform.TransformDirection(direction));
    }
    // Emit has checked that a slot is free before this index is taken.
    Particle& particle = _particles[static_cast<size_t>(_aliveCount++)];
    particle.position = position;
    particle.velocity = direction * _random.Range(_startSpeed.min, _startSpeed.max) * scale;
    particle.age = 0.0f;
    particle.lifetime = std::max(_random.Range(_startLifetime.min, _startLifetime.max), 1e-3f);
    particle.size = _random.Range(_startSize.min, _startSize.max) * scale;
    particle.color = _startColor;
}

// In the object's own space, before its scale (TransformPoint applies that).
void ParticleSystem::PlaceOnShape(glm::vec3& position, glm::vec3& direction) {
    switch (_shape) {
        case ParticleShape::Sphere:
        case ParticleShape::SkinnedMeshRenderer: {
            direction = RandomDirection(_random);
            // The cube root fills the volume evenly, since half the radius holds only an eighth of
            // it: a value of 0.125 gives 0.5. Without it, particles would crowd the centre.
            position = direction * _shapeRadius * std::cbrt(_random.Value());
            break;
        }
        case ParticleShape::Cone: {
            const float angle = _random.Range(0.0f, glm::two_pi<float>());
            // The square root spreads points evenly over the disc: a value of 0.25 gives half the
            // radius.
            const float radial = std::sqrt(_random.Value());
            const glm::vec2 disc{std::cos(angle) * radial, std::sin(angle) * radial};
            position = glm::vec3(disc * _shapeRadius, 0.0f);
            // Held to 89 degrees because the tangent grows without limit towards 90. The disc
            // point also sets the tilt, so the centre goes straight ahead and the rim leans by the
            // full angle.
            const float spread = std::tan(glm::radians(std::clamp(_shapeAngle, 0.0f, 89.0f)));
            direction = glm::normalize(glm::vec3(disc * spread, 1.0f));
            break;
        }
        case ParticleShape::Box: {
            position = glm::vec3(_random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f)) *
                       _shapeBoxSize;
            direction = {0.0f, 0.0f, 1.0f};
            break;
        }
    }
}

void ParticleSystem::SampleSurface() {
    _surfacePositions.clear();
    _surfaceNormals.clear();
    _surfaceAreas.clear();
    SkinnedMeshRenderer* renderer = _shapeSkinnedMesh.Get();
    if (renderer == nullptr || !renderer->GetSharedMesh()) {
        Log::Warning("ParticleSystem on '{}': skinned-mesh shape without a skinned mesh; emitting from a sphere", Name());
        return;
    }
    const auto& positions = renderer->PosedPositions();
    const auto& normals = renderer->PosedNormals();
    const std::vector<uint32_t>& indices = renderer->GetSharedMesh()->Data().indices;
    // Sized once for the whole mesh, rather than in the steps of a growing list.
    _surfacePositions.reserve(indices.size());
    _surfaceNormals.reserve(indices.size());
    _surfaceAreas.reserve(indices.size() / 3);
    float total = 0.0f;
    for (size_t index = 0; index + 2 < indices.size(); index += 3) {
        for (int corner = 0; corner < 3; ++corner) {
            // Corners are copied out per triangle, so triangle n starts at n * 3 and
            // PlaceOnSurface needs no index list.
            _surfacePositions.push_back(positions[indices[index + corner]]);
            _surfaceNormals.push_back(normals[indices[index + corner]]);
        }
        const glm::vec3* triangle = &_surfacePositions[_surfacePositions.size() - 3];
        // Half the cross product's length is the triangle's area: legs of 3 and 4 at a right angle
        // give 6. The running total is what PickTriangle searches.
        total += 0.5f * glm::length(glm::cross(triangle[1] - triangle[0], triangle[2] - triangle[0]));
        _surfaceAreas.push_back(total);
    }
}

// Swapping with an empty temporary gives the storage back at once, where clear() would keep the
// capacity.
void ParticleSystem::ReleaseSurface() {
    // The samples serve emission only: handed back, they serve the next burst that plays, rather
    // than staying with this (pooled) copy until it plays again.
    PoolVector<glm::vec3>().swap(_surfacePositions);
    PoolVector<glm::vec3>().swap(_surfaceNormals);
    PoolVector<float>().swap(_surfaceAreas);
}

bool ParticleSystem::PlaceOnSurface(glm::vec3& position, glm::vec3& direction) {
    // No samples, or only triangles without area, leave nothing to pick from.
    if (_surfaceAreas.empty() || _surfaceAreas.back() <= 0.0f) {
        return false;
    }
    const size_t triangle = PickTriangle(_surfaceAreas, _random.Range(0.0f, _surfaceAreas.back()));
    float u = _random.Value();
    float v = _random.Value();
    // Folds points from the far half of the parallelogram back into the triangle, keeping the
    // spread even: 0.8 and 0.7 become 0.2 and 0.3.
    if (u + v > 1.0f) {
        u = 1.0f - u;
        v = 1.0f - v;
    }
    const glm::vec3* corners = &_surfacePositions[triangle * 3];
    const glm::vec3* normals = &_surfaceNormals[triangle * 3];
    position = corners[0] + (corners[1] - corners[0]) * u + (corners[2] - corners[0]) * v;
    const glm::vec3 normal = normals[0] * (1.0f - u - v) + normals[1] * u + normals[2] * v;
    const float length = glm::length(normal);
    // Opposed corner normals can cancel to zero, and dividing by that length would give NaN.
    direction = length > 0.0f ? normal / length : RandomDirection(_random);
    return true;
}

}  // namespace engine
