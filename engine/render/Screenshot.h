#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
public:
    // Writes RGBA8 pixels (rows top to bottom) as a PNG; false, with `error` naming the file,
    // when it cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels, std::string& error);
};

}  // namespace engine
