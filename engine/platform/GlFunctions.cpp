/*
 * Defines the OpenGL function pointers, null at first, and fills them by name from the list in the
 * header.
 */
#include "engine/platform/GlFunctions.h"

namespace engine::gl {

#define QUIVER_GL_DEFINE(type, name) type name = nullptr;
QUIVER_GL_FUNCTIONS(QUIVER_GL_DEFINE)
#undef QUIVER_GL_DEFINE

namespace {
bool g_loaded = false;
}

bool LoadFunctions(ProcLoader loader, std::string& error) {
    // Cleared first, so a load that fails midway reports as not loaded.
    g_loaded = false;
// For GetString this asks for "glGetString"; the return leaves LoadFunctions itself at the first
// missing name.
#define QUIVER_GL_LOAD(type, name)                                               \
    name = reinterpret_cast<type>(loader("gl" #name));                           \
    if (name == nullptr) {                                                       \
        error = "the OpenGL driver has no gl" #name;                             \
        return false;                                                            \
    }
    QUIVER_GL_FUNCTIONS(QUIVER_GL_LOAD)
#undef QUIVER_GL_LOAD
    g_loaded = true;
    return true;
}

bool FunctionsLoaded() {
    return g_loaded;
}

}  // namespace engine::gl
