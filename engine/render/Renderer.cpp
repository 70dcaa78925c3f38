/*
 * Keeps the list of enabled renderers that CollectRenderers walks and manages who owns a
 * renderer's material. OnEnable and OnDisable edit the list, while _ownsMaterial records whether
 * _sharedMaterial is a private copy that GetMaterial may return as it is.
 */
#include "engine/render/Renderer.h"

#include "engine/core/ObjectPool.h"
#include "engine/render/ActiveList.h"

namespace engine {
namespace {

// Built on first use, so it does not depend on the initialization order of other statics.
ActiveList<Renderer>& EnabledList() {
    static ActiveList<Renderer> list;
    return list;
}

}  // namespace

const std::vector<Renderer*>& Renderer::AllEnabled() {
    return EnabledList().Items();
}

void Renderer::OnEnable() {
    if (ListedForDrawing()) {
        EnabledList().Add(this);
    }
}

void Renderer::OnDisable() {
    // ListedForDrawing must answer the same as in OnEnable, or a listed renderer would stay
    // behind.
    if (ListedForDrawing()) {
        EnabledList().Remove(this);
    }
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _sharedMaterial = std::move(material);
    _ownsMaterial = false;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    // Must run before the move, which empties the argument.
    _ownsMaterial = _ownsMaterial && material == _sharedMaterial;
    _sharedMaterial = std::move(material);
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (!_ownsMaterial) {
        // Copies come and go with the objects of play: their blocks are pooled.
        const PoolAllocator<Material> pool;
        auto copy = _sharedMaterial ? std::allocate_shared<Material>(pool, *_sharedMaterial)
                                    : std::allocate_shared<Material>(pool);
        copy->SetName((_sharedMaterial ? _sharedMaterial->Name() : std::string("Default")) + " (Instance)");
        _sharedMaterial = std::move(copy);
        _ownsMaterial = true;
    }
    return _sharedMaterial;
}

}  // namespace engine
