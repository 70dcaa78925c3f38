/*
 * Turns a byte offset into a printable line and column by scanning the text from its start and
 * counting newlines; columns count bytes, not characters.
 */
#include "engine/core/TextPosition.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {

std::string LineAndColumn(std::string_view text, size_t offset) {
    const size_t end = std::min(offset, text.size());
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

}  // namespace engine
