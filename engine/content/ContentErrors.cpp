/*
 * Stores content problems in the order they are added and turns each into one line of text. Format
 * and Log both go through ContentError::Format, so the returned text and the log lines read alike.
 */
#include "engine/content/ContentErrors.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string_view OrDash(std::string_view part) {
    return part.empty() ? std::string_view("-") : part;
}

}  // namespace

std::string ContentError::Format() const {
    std::string line;
    // The 8 spare bytes hold the three ": " separators (6) and dashes for two empty parts.
    line.reserve(file.size() + objectPath.size() + field.size() + message.size() + 8);
    line.append(OrDash(file)).append(": ");
    line.append(OrDash(objectPath)).append(": ");
    line.append(OrDash(field)).append(": ");
    line.append(message);
    return line;
}

void ContentErrors::Add(const ContentSite& site, std::string message) {
    // The site holds only views, so its parts are copied for the entry to outlive them.
    _errors.push_back({std::string(site.file), std::string(site.objectPath), std::string(site.field), std::move(message)});
}

void ContentErrors::Append(const ContentErrors& other) {
    _errors.insert(_errors.end(), other._errors.begin(), other._errors.end());
}

std::string ContentErrors::Format() const {
    std::string text;
    for (const ContentError& error : _errors) {
        text.append(error.Format()).push_back('\n');
    }
    return text;
}

void ContentErrors::Log() const {
    for (const ContentError& error : _errors) {
        Log::Error("{}", error.Format());
    }
}

}  // namespace engine
