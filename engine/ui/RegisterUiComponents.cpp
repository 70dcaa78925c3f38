/*
 * Enters the user-interface component types in the component registry, and the sprite and font
 * loaders in the given asset registry.
 */
#include "engine/ui/RegisterUiComponents.h"

#include "engine/content/AssetRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Selectable>();
    ComponentRegistry::Register<Button>();
}

// The lists tie a file extension to each loader. JSON sprites have none here; Sprite::Load
// recognises them by the parsed JSON in their source.
void RegisterUiAssetKinds(AssetRegistry& assets) {
    assets.RegisterKind<Sprite>([](const AssetSource& source) { return Sprite::Load(source); }, {".png"});
    assets.RegisterKind<Font>([](const AssetSource& source) { return Font::Load(source); }, {".ttf"});
}

}  // namespace engine
