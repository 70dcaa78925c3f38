#pragma once

// Registers the component types of the weapon shop and the shop and finish camera moves, so
// content can place them by name.
void RegisterShopComponents();
