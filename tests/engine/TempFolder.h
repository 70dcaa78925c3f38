/*
 * Hands tests paths inside a private folder and moves whole files in and out as byte strings. Read
 * and Write take full paths, so a bare name goes through File first.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace engine::test {

// A fresh folder under the system temp folder, removed with everything in it on destruction.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quiver-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the buffer must be writable and holds
        // the real folder name afterwards.
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr) << "mkdtemp failed for " << pattern;
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        // The error_code overload does not throw, which matters inside a destructor.
        std::filesystem::remove_all(_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string File(const std::string& name) const { return (_path / name).string(); }

    static std::string Read(const std::string& path) {
        // Opening at the end makes tellg give the size; a file that cannot be opened reads as an
        // empty string.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) {
            return {};
        }
        std::string bytes(static_cast<size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

private:
    std::filesystem::path _path;
};

}  // namespace engine::test
