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
function(quiver_precompile_headers target)
    if(NOT QUIVER_PRECOMPILED_HEADERS)
        return()
    endif()
    set(headers ${QUIVER_COMMON_HEADERS})
    if("TEST" IN_LIST ARGN)
        list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
