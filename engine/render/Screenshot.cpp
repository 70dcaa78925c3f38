#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

namespace engine {

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                          std::string& error) {
    if (width < 1 || height < 1 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = path + ": no picture to write";
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        error = path + ": cannot write the screenshot";
        return false;
    }
    return true;
}

}  // namespace engine
