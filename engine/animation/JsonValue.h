#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/JsonFile.h"

namespace engine {

// An optional key of a JSON object in an animation file: `fallback` when it is absent; when it
// holds a value of the wrong kind, or a number outside the range of T, `report(where.key, what)` is
// told and `fallback` is used.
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
    std::string error;
    if constexpr (std::is_same_v<T, bool>) {
        if (!found->is_boolean()) {
            return fail("must be true or false");
        }
        return found->template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        int64_t number = 0;
        if (!found->is_number()) {
            return fail("must be a number");
        }
        if (!JsonFile::ToWhole(*found, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), number, error)) {
            return fail(error);
        }
        return static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, float>) {
        float number = 0.0f;
        if (!found->is_number()) {
            return fail("must be a number");
        }
        if (!JsonFile::ToFloat(*found, number, error)) {
            return fail(error);
        }
        return number;
    } else {
        static_assert(std::is_same_v<T, std::string>, "Animation files hold booleans, whole numbers, floats and text");
        if (!found->is_string()) {
            return fail("must be text");
        }
        return found->template get<T>();
    }
}

}  // namespace engine
