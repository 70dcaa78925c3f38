#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldType.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

enum class ParticleShape : uint8_t { Sphere, Cone, Box, SkinnedMeshRenderer };

template <>
struct EnumTraits<ParticleShape> {
    static constexpr EnumEntry entries[] = {{"Sphere", 0}, {"Cone", 1}, {"Box", 2}, {"SkinnedMeshRenderer", 3}};
};

// A value picked uniformly between min and max for each particle.
struct RandomRange {
    float min = 1.0f;
    float max = 1.0f;

    static void Reflect(auto& type) { type.Field("min", &RandomRange::min).Field("max", &RandomRange::max); }
};

// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;

    static void Reflect(auto& type) { type.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count); }
};

// Colour (multiplied with the start colour) from birth to death, blended linearly.
struct ColorOverLifetime {
    bool enabled = false;
    Color start = Color::White();
    Color end{1.0f, 1.0f, 1.0f, 0.0f};

    static void Reflect(auto& type) {
        type.Field("enabled", &ColorOverLifetime::enabled)
            .Field("start", &ColorOverLifetime::start)
            .Field("end", &ColorOverLifetime::end);
    }
};

// Size factor from birth to death, blended linearly.
struct SizeOverLifetime {
    bool enabled = false;
    float start = 1.0f;
    float end = 0.0f;

    static void Reflect(auto& type) {
        type.Field("enabled", &SizeOverLifetime::enabled)
            .Field("start", &SizeOverLifetime::start)
            .Field("end", &SizeOverLifetime::end);
    }
};

// A particle effect: particles emitted at a rate and in bursts over `duration` seconds (again
// and again when looping) from a shape placed by the object's transform, then flying under
// gravity until their lifetime ends. Particles live in world space; the object's scale scales
// the shape, start speed and start size. Time is game time, so effects slow with slow motion.
//
// State: Play starts a cycle (nothing when already emitting); emission ends at Stop, or after
// `duration` when not looping; the system IsStopped once emission has ended and no particle
// lives. Play on awake plays each time the object becomes active; deactivating clears it.
// Storage for `maxParticles` particles is taken when the component is created; emission beyond
// it is dropped. The skinned-mesh shape samples the surface of the renderer's pose at Play.
//
// Simulation runs in the render system's turn whether or not anything is drawn, so headless
// runs see the same states as windowed ones.
class ParticleSystem final : public Component {
    QUIVER_COMPONENT(ParticleSystem)

public:
    struct Particle {
        glm::vec3 position{0.0f};
        float age = 0.0f;
        glm::vec3 velocity{0.0f};
        float lifetime = 1.0f;
        Color color;
        float size = 1.0f;
    };

    static void Reflect(auto& type) {
        type.Field("duration", &ParticleSystem::_duration)
            .Field("looping", &ParticleSystem::_looping)
            .Field("playOnAwake", &ParticleSystem::_playOnAwake)
            .Field("maxParticles", &ParticleSystem::_maxParticles)
            .Field("startLifetime", &ParticleSystem::_startLifetime)
            .Field("startSpeed", &ParticleSystem::_startSpeed)
            .Field("startSize", &ParticleSystem::_startSize)
            .Field("startColor", &ParticleSystem::_startColor)
            .Field("gravityModifier", &ParticleSystem::_gravityModifier)
            .Field("emissionRate", &ParticleSystem::_emissionRate)
            .Field("bursts", &ParticleSystem::_bursts)
            .Field("shape", &ParticleSystem::_shape)
            .Field("shapeRadius", &ParticleSystem::_shapeRadius)
            .Field("shapeAngle", &ParticleSystem::_shapeAngle)
            .Field("shapeBoxSize", &ParticleSystem::_shapeBoxSize)
            .Field("shapeSkinnedMeshRenderer", &ParticleSystem::_shapeSkinnedMesh)
            .Field("colorOverLifetime", &ParticleSystem::_colorOverLifetime)
            .Field("sizeOverLifetime", &ParticleSystem::_sizeOverLifetime)
            .Field("randomSeed", &ParticleSystem::_randomSeed);
    }

    void Play();
    // Ends emission; living particles fly on. With `clear` they vanish at once.
    void Stop(bool clear = false);
    void Clear();
    bool IsEmitting() const { return _emitting; }
    bool IsPlaying() const { return _emitting || _aliveCount > 0; }
    bool IsStopped() const { return !IsPlaying(); }
    // Seconds into the current cycle.
    float PlaybackTime() const { return static_cast<float>(_time); }

    // Seconds of one cycle. [Limit: > 0]
    float Duration() const { return _duration; }
    // The same for an effect that may be missing: 0 for none.
    static float DurationOf(const ParticleSystem* particles) {
        return particles != nullptr ? particles->Duration() : 0.0f;
    }
    void SetDuration(float seconds);
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    int MaxParticles() const { return _maxParticles; }
    // Takes new storage: not for every frame.
    void SetMaxParticles(int count);
    const RandomRange& StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(RandomRange seconds) { _startLifetime = seconds; }
    void SetStartSpeed(RandomRange speed) { _startSpeed = speed; }
    void SetStartSize(RandomRange size) { _startSize = size; }
    void SetStartColor(const Color& color) { _startColor = color; }
    void SetGravityModifier(float modifier) { _gravityModifier = modifier; }
    // Particles per second while emitting.
    void SetEmissionRate(float perSecond) { _emissionRate = perSecond; }
    std::vector<ParticleBurst>& Bursts() { return _bursts; }
    void SetShape(ParticleShape shape) { _shape = shape; }
    ParticleShape Shape() const { return _shape; }
    void SetShapeRadius(float radius) { _shapeRadius = radius; }
    void SetShapeAngle(float degrees) { _shapeAngle = degrees; }
    void SetShapeBoxSize(const glm::vec3& size) { _shapeBoxSize = size; }
    // Also switches the shape to the skinned-mesh kind.
    void SetShapeSkinnedMeshRenderer(SkinnedMeshRenderer* renderer);
    SkinnedMeshRenderer* ShapeSkinnedMeshRenderer() const { return _shapeSkinnedMesh.Get(); }
    ColorOverLifetime& GetColorOverLifetime() { return _colorOverLifetime; }
    SizeOverLifetime& GetSizeOverLifetime() { return _sizeOverLifetime; }

    // Restarts the system's random sequence; 0 picks the next of a fixed run-wide sequence.
    void SetRandomSeed(int seed);

    int ParticleCount() const { return _aliveCount; }
    const Particle* Particles() const { return _particles.data(); }
    // Particles emitted since the last Play, dropped ones included.
    int64_t EmittedCount() const { return _emittedCount; }
    // A particle's colour and size now, with the over-lifetime settings applied.
    Color CurrentColor(const Particle& particle) const;
    float CurrentSize(const Particle& particle) const;

    // The renderer on the same object (found again if it was added after the system).
    ParticleSystemRenderer* GetRenderer() const;

    // Advances by `deltaTime` seconds of game time (the render system calls this every frame).
    void Simulate(float deltaTime);

    static const std::vector<ParticleSystem*>& AllEnabled();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AgeParticles(float deltaTime);
    void Emit(int count);
    void EmitOne();
    void EmitDue();
    void PlaceOnShape(glm::vec3& position, glm::vec3& direction);
    void SampleSurface();
    void ReleaseSurface();
    bool PlaceOnSurface(glm::vec3& position, glm::vec3& direction);

    float _duration = 5.0f;
    bool _looping = true;
    bool _playOnAwake = true;
    int _maxParticles = 1000;
    RandomRange _startLifetime{5.0f, 5.0f};
    RandomRange _startSpeed{5.0f, 5.0f};
    RandomRange _startSize{1.0f, 1.0f};
    Color _startColor = Color::White();
    float _gravityModifier = 0.0f;
    float _emissionRate = 10.0f;
    std::vector<ParticleBurst> _bursts;
    ParticleShape _shape = ParticleShape::Cone;
    float _shapeRadius = 1.0f;
    float _shapeAngle = 25.0f;
    glm::vec3 _shapeBoxSize{1.0f};
    Ref<SkinnedMeshRenderer> _shapeSkinnedMesh;
    ColorOverLifetime _colorOverLifetime;
    SizeOverLifetime _sizeOverLifetime;
    int _randomSeed = 0;

    mutable Ref<ParticleSystemRenderer> _renderer;
    PoolVector<Particle> _particles;
    int _aliveCount = 0;
    bool _emitting = false;
    double _time = 0.0;
    float _rateAccumulator = 0.0f;
    size_t _nextBurst = 0;
    int64_t _emittedCount = 0;
    Random _random;
    // The emitting surface, posed at Play: three world corners and normals per triangle, and
    // the running sum of triangle areas for picking by area. Released as emission ends.
    PoolVector<glm::vec3> _surfacePositions;
    PoolVector<glm::vec3> _surfaceNormals;
    PoolVector<float> _surfaceAreas;
};

}  // namespace engine
