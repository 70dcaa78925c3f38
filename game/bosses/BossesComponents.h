/*
 * Declares the one call that registers the boss component types.
 */
#pragma once

void RegisterBossesComponents();
