#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One problem found in a content file. `file` is relative to the content folder; `objectPath` is
// the names from the file's root object down ("Canvas/HUD/Crosshair"), with the path inside the
// template in brackets for instanced templates; `field` names the key or designer field.
// Empty parts print as "-".
struct ContentError {
    std::string file;
    std::string objectPath;
    std::string field;
    std::string message;

    // "file: object path: field: message", the one-line form tools and people read.
    std::string Format() const;
};

// Where a value sits, for the errors reported about it.
struct ContentSite {
    std::string_view file;
    std::string_view objectPath;
    std::string_view field;
};

// Collects every error of a load or a check, so one pass reports all of them, not only the first.
class ContentErrors {
public:
    void Add(const ContentSite& site, std::string message);
    void Add(std::string_view file, std::string message) { Add(ContentSite{file, {}, {}}, std::move(message)); }

    bool Empty() const { return _errors.empty(); }
    size_t Count() const { return _errors.size(); }
    const std::vector<ContentError>& All() const { return _errors; }
    const ContentError& operator[](size_t index) const { return _errors[index]; }
    void Clear() { _errors.clear(); }
    void Append(const ContentErrors& other);

    // Every error on its own line.
    std::string Format() const;
    // Writes every error through Log::Error.
    void Log() const;

private:
    std::vector<ContentError> _errors;
};

}  // namespace engine
