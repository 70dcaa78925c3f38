#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/ContentErrors.h"

namespace engine {

// Reading content JSON: comments are allowed; syntax errors are reported with line and column.
class JsonFile {
public:
    // The parsed text, or nothing (with the error added, naming `file`).
    static std::optional<nlohmann::json> Parse(std::string_view file, std::string_view text, ContentErrors& errors);
    // Reads and parses `root / file`; a missing or unreadable file is reported too.
    static std::optional<nlohmann::json> Read(const std::filesystem::path& root, std::string_view file,
                                              ContentErrors& errors);
    // The whole file as bytes, or nothing when it cannot be read.
    static std::optional<std::string> ReadBytes(const std::filesystem::path& path);

    // The JSON type name as content authors know it: "number", "text", "list", "object"...
    static std::string_view TypeName(const nlohmann::json& value);
};

}  // namespace engine
