#include "engine/render/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb_image_write.h>

namespace engine {
namespace {

// stb hands the encoded file over in pieces; the first failed write is kept with its reason.
struct PngFile {
    std::FILE* file = nullptr;
    int failure = 0;  // errno of the first failed write
};

void WritePiece(void* context, void* data, int size) {
    PngFile& png = *static_cast<PngFile*>(context);
    if (png.failure == 0 && std::fwrite(data, 1, static_cast<size_t>(size), png.file) != static_cast<size_t>(size)) {
        png.failure = errno != 0 ? errno : EIO;
    }
}

}  // namespace

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                          std::string& error) {
    if (width < 1 || height < 1 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = path + ": no picture to write";
        return false;
    }
    PngFile png;
    png.file = std::fopen(path.c_str(), "wb");
    if (png.file == nullptr) {
        error = path + ": cannot write the screenshot: " + std::strerror(errno);
        return false;
    }
    errno = 0;
    const bool encoded = stbi_write_png_to_func(&WritePiece, &png, width, height, 4, pixels.data(), width * 4) != 0;
    // Buffered bytes reach the disk only now, so a full disk often shows up here.
    if (std::fclose(png.file) != 0 && png.failure == 0) {
        png.failure = errno != 0 ? errno : EIO;
    }
    if (!encoded) {
        error = path + ": cannot encode the screenshot";
        return false;
    }
    if (png.failure != 0) {
        error = path + ": cannot write the screenshot: " + std::strerror(png.failure);
        return false;
    }
    return true;
}

}  // namespace engine
