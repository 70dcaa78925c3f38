#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// "line L, column C" (both from 1) of `text[offset]`, for errors that point into a file; an offset
// past the end names the end.
std::string LineAndColumn(std::string_view text, size_t offset);

}  // namespace engine
