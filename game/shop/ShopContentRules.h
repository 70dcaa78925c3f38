#pragma once

namespace engine {
class ContentValidator;
}

// Adds to `quiver validate` the rules the weapon shop and the camera moves rely on: each shop
// button's button and weapon image, each camera move's rig, the shop camera's shop.
void AddShopContentChecks(engine::ContentValidator& validator);
