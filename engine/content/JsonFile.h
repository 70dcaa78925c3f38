#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/ContentErrors.h"

namespace engine {

// Reading content JSON: comments are allowed; syntax errors, keys written twice in one object,
// zero bytes and numbers too large for a double are reported with line and column.
class JsonFile {
public:
    static constexpr size_t MAX_FILE_BYTES = size_t{16} << 20;

    // The parsed text, or nothing (with the error added, naming `file`).
    static std::optional<nlohmann::json> Parse(std::string_view file, std::string_view text, ContentErrors& errors);
    // Reads and parses `root / file`; a missing or unreadable file is reported too.
    static std::optional<nlohmann::json> Read(const std::filesystem::path& root, std::string_view file,
                                              ContentErrors& errors);
    // The whole file as bytes (at most one byte past MAX_FILE_BYTES, so that Parse can refuse it),
    // or nothing when it cannot be read.
    static std::optional<std::string> ReadBytes(const std::filesystem::path& path);

    // The JSON type name as content authors know it: "number", "text", "list", "object"...
    static std::string_view TypeName(const nlohmann::json& value);

    // Numbers as content writes them, range-checked before they are converted: false, with
    // `error` set and `out` unchanged, for a value that is not a number or lies outside the
    // range. A whole number may be written as 3, 3.0 or 3e0; a fraction is refused.
    static bool ToWhole(const nlohmann::json& value, int64_t low, int64_t high, int64_t& out, std::string& error);
    static bool ToFloat(const nlohmann::json& value, float& out, std::string& error);
};

}  // namespace engine
