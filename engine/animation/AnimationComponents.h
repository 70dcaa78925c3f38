#pragma once

namespace engine {

// Makes the animation components known to content (the Animator); call once at start-up.
void RegisterAnimationComponents();

}  // namespace engine
