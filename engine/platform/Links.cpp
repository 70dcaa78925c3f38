/*
 * Checks a web address, passes it to the installed opener and traces the outcome, whether it was
 * refused, failed or opened.
 */
#include "engine/platform/Links.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

bool Links::IsOpenable(std::string_view url, std::string& error) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    if (!web) {
        error = "only http:// and https:// addresses are opened";
        return false;
    }
    const size_t host = url.find("://") + 3;
    if (host >= url.size() || url[host] == '/') {
        error = "the address names no host";
        return false;
    }
    for (const char character : url) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(character);
        if (byte <= 0x20 || byte == 0x7f) {
            error = "the address holds a space or a control character";
            return false;
        }
    }
    return true;
}

bool Links::Open(std::string_view url, std::string& error) {
    bool opened = false;
    if (!IsOpenable(url, error)) {
        Log::Warning("Address \"{}\" not opened: {}", url, error);
    } else if (_opener == nullptr) {
        error = "no browser on this run";
    } else {
        // The copy guarantees the terminating zero that c_str() needs and a string_view may lack.
        opened = _opener->Open(std::string(url), error);
        if (!opened) {
            Log::Warning("Address \"{}\" could not be opened: {}", url, error);
        }
    }
    Trace::Event("Links", "Open").Field("url", url).Field("opened", opened);
    return opened;
}

bool SdlLinkOpener::Open(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
