/*
 * Loaders that turn parsed JSON into animation clips and animator controllers, and their
 * registration. Loading a controller also loads the clips it names, through the same registry and
 * into the same error list.
 */
#include "engine/animation/AnimationAssets.h"

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/AssetRegistry.h"

namespace engine {
namespace {

std::unique_ptr<AnimationClip> LoadClip(const AssetSource& source) {
    // The loader must return a unique_ptr, so the clip is moved out of the shared one; null stays
    // null.
    std::shared_ptr<AnimationClip> clip = AnimationClip::FromJson(*source.json, source.path, source.errors);
    return clip != nullptr ? std::make_unique<AnimationClip>(std::move(*clip)) : nullptr;
}

std::unique_ptr<AnimatorController> LoadController(const AssetSource& source) {
    const AnimationClip::Resolver resolveClip = [&source](std::string_view path) -> std::shared_ptr<const AnimationClip> {
        // Aliasing an empty shared_ptr makes a pointer that counts no references and deletes
        // nothing, so it keeps no clip alive.
        const Asset<AnimationClip> clip = source.assets.Load<AnimationClip>(path, source.errors);
        // The registry owns the clip; the controller only points at it.
        return clip ? std::shared_ptr<const AnimationClip>(std::shared_ptr<const void>(), clip.Get()) : nullptr;
    };
    std::shared_ptr<AnimatorController> controller =
        AnimatorController::FromJson(*source.json, source.path, resolveClip, source.errors);
    return controller != nullptr ? std::make_unique<AnimatorController>(std::move(*controller)) : nullptr;
}

}  // namespace

void RegisterAnimationAssetKinds(AssetRegistry& assets) {
    assets.RegisterKind<AnimationClip>(&LoadClip);
    assets.RegisterKind<AnimatorController>(&LoadController);
}

}  // namespace engine
