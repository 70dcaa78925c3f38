#pragma once

#include <string>
#include <string_view>

namespace engine {

// Opens web addresses in the platform's browser. Only absolute http and https addresses without
// spaces or control characters are opened; anything else is refused with a reason, so content can
// never make the game run a program or open a local file. Every request is traced ("Links"/"Open",
// with `url` and `opened`). Windowed runs install SDL's opener; headless runs open nothing.
class Links {
public:
    class Opener {
    public:
        virtual ~Opener() = default;
        // False, with `error` set, when the platform could not open it.
        virtual bool Open(const std::string& url, std::string& error) = 0;
    };

    // Not owned; null removes it.
    static void SetOpener(Opener* opener) { _opener = opener; }

    // True when the address is one the game may open.
    static bool IsOpenable(std::string_view url, std::string& error);
    // False, with `error` set, when the address is refused, no opener is installed or the
    // platform failed.
    static bool Open(std::string_view url, std::string& error);

private:
    static inline Opener* _opener = nullptr;
};

// The opener of windowed runs: SDL_OpenURL, which hands the address to the system's browser
// launcher as one argument, never through a shell.
class SdlLinkOpener final : public Links::Opener {
public:
    bool Open(const std::string& url, std::string& error) override;
};

}  // namespace engine
