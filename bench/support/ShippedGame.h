#pragma once

// A headless game session on the shipped content for the benchmarks, on a store of its own in the
// temporary folder, and the removal of that store afterwards.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "app/GameSession.h"
#include "engine/content/ContentErrors.h"
#include "engine/core/Log.h"

namespace bench {

// A fresh store file named after `tag` and this process, so that parallel runs keep apart.
inline std::filesystem::path FreshStore(const std::string& tag) {
    std::filesystem::path store =
        std::filesystem::temp_directory_path() / ("quiver-" + tag + "-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(store);
    return store;
}

// A quiet session on the shipped content, installed, with seed 1.
inline std::unique_ptr<quiver::GameSession> StartShippedSession(const std::filesystem::path& source,
                                                                const std::filesystem::path& store) {
    engine::Log::SetQuiet(true);
    quiver::GameSession::Options options;
    options.contentDir = source / "content";
    options.storeFile = store.string();
    options.seed = 1;
    auto session = std::make_unique<quiver::GameSession>(options);
    engine::ContentErrors errors;
    session->Install(errors);
    return session;
}

// The store file and the journal files beside it.
inline void RemoveStore(const std::filesystem::path& store) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(store.string() + suffix, ignored);
    }
}

}  // namespace bench
