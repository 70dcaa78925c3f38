#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SharedAssetField.h"

// One piece of a breakable cover: kinematic until a hit knocks it off along `_direction`.
struct CoverPart {
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    glm::vec3 _direction{0.0f, 1.0f, 0.0f};
    float _force = 10.0f;

    engine::Rigidbody* Rb() const { return _rb.Get(); }
    engine::MeshRenderer* MeshRenderer() const { return _meshRenderer.Get(); }
    const glm::vec3& Direction() const { return _direction; }
    float Force() const { return _force; }

    static void Reflect(auto& type) {
        type.Field("_rb", &CoverPart::_rb)
            .Field("_meshRenderer", &CoverPart::_meshRenderer)
            .Field("_direction", &CoverPart::_direction)
            .Field("_force", &CoverPart::_force);
    }
};

// What the hero hides behind at a wave. While he hides, shots meant for him strike it: each hit
// knocks off a piece, and with the last piece gone the cover is destroyed and he is exposed. A
// cover without pieces only flashes.
class Cover : public engine::Component {
    QUIVER_COMPONENT(Cover)

public:
    static void Reflect(auto& type) {
        type.Field("_hitPoint", &Cover::_hitPoint)
            .Field("_object", &Cover::_object)
            .Field("_destroyedObject", &Cover::_destroyedObject)
            .Field("_parts", &Cover::_parts)
            .Field("_explosePoint", &Cover::_explosePoint)
            .Field("_obstacle", &Cover::_obstacle)
            .Field("baseMat", &Cover::baseMat)
            .Field("_hitColor", &Cover::_hitColor)
            .Field("hitColorTime", &Cover::hitColorTime);
    }

    void GetHit();
    engine::Transform* HitPoint() const { return _hitPoint.Get(); }
    size_t PartsLeft() const { return _parts.size(); }
    bool Invulnerable() const { return _invulnerability; }
    // Its last piece has been knocked off; an invulnerable cover never is.
    bool IsDestroyed() const { return _hitted && _parts.empty(); }

protected:
    void Awake() override;

private:
    void ShowHit();
    void ShowHit(engine::MeshRenderer& mesh);
    engine::Routine EndShowHit();
    engine::Routine EndShowHit(engine::Ref<engine::MeshRenderer> mesh);
    void Death();

    bool _invulnerability = false;
    engine::Ref<engine::Transform> _hitPoint;
    engine::Ref<engine::GameObject> _object;
    engine::Ref<engine::GameObject> _destroyedObject;
    std::vector<CoverPart> _parts;
    engine::Ref<engine::Transform> _explosePoint;
    engine::Ref<engine::NavMeshObstacle> _obstacle;
    bool _hitted = false;
    std::shared_ptr<engine::Material> baseMat;
    engine::Color _hitColor = engine::Color::White();
    float hitColorTime = 0.1f;
    std::shared_ptr<engine::Material> normalMat;
    std::shared_ptr<engine::Material> hitMat;
    engine::Ref<engine::MeshRenderer> _objectMeshRenderer;
};
