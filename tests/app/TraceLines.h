#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"

namespace quiver::test {

// The in-memory trace lines of one source and event, parsed, in order.
inline std::vector<nlohmann::json> TraceLines(const std::string& source, const std::string& event) {
    std::vector<nlohmann::json> found;
    for (const std::string& line : engine::Trace::Lines()) {
        nlohmann::json parsed = engine::Trace::Parse(line);
        if (parsed.value("source", "") == source && parsed.value("event", "") == event) {
            found.push_back(std::move(parsed));
        }
    }
    return found;
}

}  // namespace quiver::test
