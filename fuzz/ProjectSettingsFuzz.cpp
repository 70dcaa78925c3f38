// Feeds arbitrary bytes to the project settings reader, as settings/project.json of a scratch
// content folder. Text after a line "---" becomes settings/levels.json, the level list file the
// settings may name. Bad settings must only ever give errors.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/content/ContentErrors.h"
#include "engine/content/ProjectSettings.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = fuzz::ScratchContent();
    const std::string_view text = fuzz::Text(data, size);
    constexpr std::string_view SEPARATOR = "\n---\n";
    const size_t split = text.find(SEPARATOR);
    fuzz::WriteFile(root / engine::ProjectSettings::FILE, text.substr(0, split));
    std::error_code ignored;
    std::filesystem::remove(root / "settings/levels.json", ignored);
    if (split != std::string_view::npos) {
        fuzz::WriteFile(root / "settings/levels.json", text.substr(split + SEPARATOR.size()));
    }
    engine::ContentErrors errors;
    engine::ProjectSettings settings;
    (void)settings.Load(root, errors);
    for (const engine::ContentError& error : errors.All()) {
        (void)error.Format();
    }
    return 0;
}
