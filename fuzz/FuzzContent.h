#pragma once

// What the fuzz targets share: a scratch copy of the shipped content and the broken test content,
// so inputs that name other files ("samples/SampleCrate.json", "templates/LoopA.json") reach real
// ones, and every component type the game knows, so content meets the real components.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/RegisterEngineComponents.h"
#include "game/GameComponents.h"

namespace fuzz {

inline std::filesystem::path& ScratchRoot() {
    // Never destroyed: the exit hook below runs after static destructors may have.
    static auto* root = new std::filesystem::path();
    return *root;
}

inline void RemoveScratchContent() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchRoot(), ignored);
}

// Makes the scratch folder once per process and removes it at exit.
inline const std::filesystem::path& ScratchContent() {
    std::filesystem::path& root = ScratchRoot();
    if (!root.empty()) {
        return root;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "quiver-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    root = pattern;
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(QUIVER_SOURCE_DIR "/content", root, options);
    std::filesystem::copy(QUIVER_SOURCE_DIR "/tests/content/broken", root, options);
    std::atexit(&RemoveScratchContent);
    return root;
}

// The engine's and the game's component types, registered once.
inline void RegisterComponents() {
    static const bool registered = [] {
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        return true;
    }();
    (void)registered;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::abort();
    }
}

}  // namespace fuzz
