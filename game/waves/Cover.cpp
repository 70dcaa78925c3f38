/*
 * Cover that flashes when hit and, if built from parts, loses one part per hit. Awake chooses the
 * mode: an empty part list makes it invulnerable, and GetHit then only flashes the whole mesh.
 * Otherwise the first hit swaps the whole object for the broken one, and the hit that takes the
 * last part calls Death. Each flash starts a routine that puts the normal material back.
 */
#include "game/waves/Cover.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "game/player/Player.h"

void Cover::Awake() {
    if (_parts.empty()) {
        _invulnerability = true;
        if (const engine::GameObject* whole = _object.Get()) {
            _objectMeshRenderer = whole->GetComponent<engine::MeshRenderer>();
        }
        if (engine::MeshRenderer* mesh = _objectMeshRenderer.Get()) {
            normalMat = mesh->GetMaterial();
        }
    } else if (engine::MeshRenderer* mesh = _parts.front().MeshRenderer()) {
        // The first part's material stands for all: EndShowHit gives it to every remaining part.
        normalMat = mesh->GetMaterial();
    }
    // A copy, so that the hit colour does not change baseMat.
    hitMat = baseMat ? std::make_shared<engine::Material>(*baseMat) : std::make_shared<engine::Material>();
    hitMat->SetColor(_hitColor);
}

void Cover::GetHit() {
    engine::Trace::Event("Cover", "GetHit").Field("cover", Name()).Field("partsLeft", static_cast<int64_t>(_parts.size()));
    if (_invulnerability) {
        if (engine::MeshRenderer* mesh = _objectMeshRenderer.Get()) {
            ShowHit(*mesh);
        }
        return;
    }
    // The swap happens once, and the same hit goes on to knock off a part.
    if (!_hitted) {
        if (engine::GameObject* whole = _object.Get()) {
            whole->SetActive(false);
        }
        if (engine::GameObject* broken = _destroyedObject.Get()) {
            broken->SetActive(true);
        }
        _hitted = true;
    }
    // Hits after the last part end here, so Death is not repeated.
    if (_parts.empty()) {
        return;
    }
    // Copied by value, because the erase would leave a reference pointing at the wrong element.
    const CoverPart piece = _parts.front();
    _parts.erase(_parts.begin());
    if (engine::Rigidbody* body = piece.Rb()) {
        body->SetIsKinematic(false);
        // Normalizing a zero vector would divide by zero, so a part without a direction flies
        // straight up.
        const glm::vec3 direction =
            glm::length(piece.Direction()) > 0.0f ? glm::normalize(piece.Direction()) : glm::vec3(0.0f, 1.0f, 0.0f);
        const engine::Transform* point = _explosePoint.Get();
        body->AddForceAtPosition(direction * piece.Force(), point != nullptr ? point->Position() : body->Position(),
                                 engine::ForceMode::Impulse);
    }
    // Runs after the erase, so only the remaining parts flash. With three parts, the third hit
    // flashes none and leads to Death.
    ShowHit();
    if (_parts.empty()) {
        Death();
    }
}

void Cover::ShowHit() {
    for (const CoverPart& piece : _parts) {
        if (engine::MeshRenderer* mesh = piece.MeshRenderer()) {
            mesh->SetMaterial(hitMat);
        }
    }
    StartRoutine(EndShowHit());
}

void Cover::ShowHit(engine::MeshRenderer& mesh) {
    mesh.SetMaterial(hitMat);
    StartRoutine(EndShowHit(&mesh));
}

engine::Routine Cover::EndShowHit() {
    co_await engine::WaitGameSeconds(hitColorTime);
    // Pieces knocked off meanwhile keep what they have.
    for (const CoverPart& piece : _parts) {
        if (engine::MeshRenderer* mesh = piece.MeshRenderer()) {
            mesh->SetMaterial(normalMat);
        }
    }
}

// Takes a Ref, so a mesh destroyed during the wait is noticed before it is used.
engine::Routine Cover::EndShowHit(engine::Ref<engine::MeshRenderer> mesh) {
    co_await engine::WaitGameSeconds(hitColorTime);
    if (engine::MeshRenderer* renderer = mesh.Get()) {
        renderer->SetMaterial(normalMat);
    }
}

// Releases the hero from cover and switches off the navigation obstacle.
void Cover::Death() {
    if (Player* hero = Player::Existing()) {
        hero->SetInCover(false);
    }
    if (engine::NavMeshObstacle* obstacle = _obstacle.Get()) {
        obstacle->SetEnabled(false);
    }
}
