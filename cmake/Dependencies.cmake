# Every library comes from Debian packages installed by tools/install-deps.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(SDL2 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(OpenGL REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# Recast/Detour ship neither a pkg-config file nor a CMake config.
add_library(quiver_recast INTERFACE)
foreach(recastLibrary DebugUtils DetourTileCache DetourCrowd Detour Recast)
    find_library(QUIVER_${recastLibrary}_LIBRARY ${recastLibrary} REQUIRED)
    target_link_libraries(quiver_recast INTERFACE ${QUIVER_${recastLibrary}_LIBRARY})
endforeach()

if(QUIVER_BUILD_TESTS)
    find_package(GTest CONFIG REQUIRED)
endif()
if(QUIVER_BUILD_BENCHMARKS)
    find_package(benchmark CONFIG REQUIRED)
endif()
