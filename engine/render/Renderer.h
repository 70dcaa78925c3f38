#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/SharedAssetField.h"

namespace engine {

// Base of everything that draws with a material: mesh, skinned mesh and particle renderers.
//
// Materials: `sharedMaterial` is the asset as content gave it, possibly shared with many
// renderers; reading it never copies. GetMaterial() is "this renderer's own material": the first
// call replaces the shared material with a copy owned by this renderer (named "<name> (Instance)")
// and later calls return that same copy, so tinting it changes this renderer only. Setting either
// one replaces what the renderer draws with; after SetMaterial or SetSharedMaterial the next
// GetMaterial copies again unless the material set was this renderer's own copy.
class Renderer : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("sharedMaterial", &Renderer::_sharedMaterial)
            .Field("castShadows", &Renderer::_castShadows)
            .Field("receiveShadows", &Renderer::_receiveShadows);
    }

    const std::shared_ptr<Material>& GetSharedMaterial() const { return _sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // Never null: a renderer without a material gets a white lit one here.
    std::shared_ptr<Material> GetMaterial();
    void SetMaterial(std::shared_ptr<Material> material);
    bool HasOwnMaterial() const { return _ownsMaterial; }

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool receive) { _receiveShadows = receive; }

    // The box around what it draws, in world space.
    virtual Bounds WorldBounds() const = 0;

    // Enabled renderers on active objects (mesh and skinned mesh renderers; particle renderers
    // are reached through their systems).
    static const std::vector<Renderer*>& AllEnabled();

protected:
    Renderer() = default;
    void OnEnable() override;
    void OnDisable() override;
    // False for renderers that are drawn through another list.
    virtual bool ListedForDrawing() const { return true; }

private:
    std::shared_ptr<Material> _sharedMaterial;
    bool _ownsMaterial = false;
    bool _castShadows = true;
    bool _receiveShadows = true;
};

}  // namespace engine
