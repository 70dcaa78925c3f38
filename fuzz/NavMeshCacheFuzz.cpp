// Feeds arbitrary bytes to the navigation mesh cache reader, as the cache file beside a scene,
// and builds a navigation world from whatever it accepts, as a level load does. A damaged cache
// must be refused with a reason, never trusted.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshWorld.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = fuzz::ScratchContent() / "levels/Fuzz.navmesh";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    engine::NavMeshData mesh;
    std::string error;
    if (!mesh.ReadFile(file, error)) {
        if (error.empty()) {
            std::abort();  // A refusal gives its reason.
        }
        return 0;
    }
    engine::NavMeshWorld world;
    (void)world.Init(mesh, {}, 8, 4, 0.5f, error);
    return 0;
}
