#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

// An optional key of a JSON object in an animation file: `fallback` when it is absent; when it
// holds a value of the wrong kind, `report(where.key, what)` is told and `fallback` is used.
template <typename T, typename Report>
T OptionalJsonValue(const nlohmann::json& object, const char* key, T fallback, std::string_view where, Report&& report) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    const auto fail = [&](std::string_view what) {
        report(where.empty() ? std::string(key) : fmt::format("{}.{}", where, key), what);
        return fallback;
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (!found->is_boolean()) {
            return fail("must be true or false");
        }
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!found->is_number()) {
            return fail("must be a number");
        }
    } else {
        if (!found->is_string()) {
            return fail("must be text");
        }
    }
    return found->get<T>();
}

}  // namespace engine
