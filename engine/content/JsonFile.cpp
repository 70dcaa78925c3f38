#include "engine/content/JsonFile.h"

#include <fstream>

#include <fmt/format.h>

namespace engine {
namespace {

// nlohmann reports the byte after the error; turn it into a 1-based line and column.
std::string LineAndColumn(std::string_view text, size_t byte) {
    const size_t end = byte > 0 ? std::min(byte - 1, text.size()) : 0;
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

// The message without nlohmann's own prefix ("[json.exception.parse_error.101] parse error at
// line 1, column 2: "), which repeats what we say better.
std::string_view Reason(std::string_view what) {
    const size_t colon = what.find(": ");
    return colon == std::string_view::npos ? what : what.substr(colon + 2);
}

}  // namespace

std::optional<nlohmann::json> JsonFile::Parse(std::string_view file, std::string_view text, ContentErrors& errors) {
    try {
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& error) {
        errors.Add(file, fmt::format("{}: {}", LineAndColumn(text, error.byte), Reason(error.what())));
    } catch (const nlohmann::json::exception& error) {
        errors.Add(file, fmt::format("cannot parse: {}", Reason(error.what())));
    }
    return std::nullopt;
}

std::optional<nlohmann::json> JsonFile::Read(const std::filesystem::path& root, std::string_view file,
                                             ContentErrors& errors) {
    const std::optional<std::string> bytes = ReadBytes(root / file);
    if (!bytes) {
        errors.Add(file, "file not found or unreadable");
        return std::nullopt;
    }
    return Parse(file, *bytes, errors);
}

std::optional<std::string> JsonFile::ReadBytes(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::string_view JsonFile::TypeName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "text";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "a binary value";
    }
}

}  // namespace engine
