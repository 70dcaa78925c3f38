# Precompiled headers: the standard, glm, fmt and nlohmann headers that most files include, parsed
# once per target instead of once per file. On in the ci and sanitize presets, which build every
# file from clean; off by default, so that a dev build still fails on a file that forgets one of
# its includes.
option(QUIVER_PRECOMPILED_HEADERS "Precompile the common library headers (faster clean builds)" OFF)

set(QUIVER_COMMON_HEADERS
    <algorithm> <array> <cassert> <cmath> <cstdint> <cstdio> <cstring> <filesystem> <functional> <limits>
    <map> <memory> <optional> <span> <string> <string_view> <unordered_map> <utility> <vector>
    <fmt/format.h> <nlohmann/json.hpp>
    <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/mat4x4.hpp> <glm/geometric.hpp> <glm/gtc/quaternion.hpp>)

# quiver_precompile_headers(TARGET [TEST]): the common headers for TARGET; TEST adds GoogleTest's.
# The first target of each kind precompiles them and the later ones reuse its file: a sanitized
# precompiled header is well over 100 MB, and every target has the same flags.
function(quiver_precompile_headers target)
    if(NOT QUIVER_PRECOMPILED_HEADERS)
        return()
    endif()
    set(headers ${QUIVER_COMMON_HEADERS})
    set(kind LIBRARY)
    if("TEST" IN_LIST ARGN)
        list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
        set(kind TEST)
    endif()
    get_property(owner GLOBAL PROPERTY QUIVER_PCH_OWNER_${kind})
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${headers})
        set_property(GLOBAL PROPERTY QUIVER_PCH_OWNER_${kind} ${target})
    endif()
endfunction()
