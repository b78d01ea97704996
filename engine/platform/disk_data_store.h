#pragma once
// The desktop's and headless runs' data store: a folder on the local disk. SQLite's synchronous
// commits reach the disk by themselves, so Flush has nothing left to do.

#include <filesystem>
#include <string_view>
#include <utility>

#include "engine/platform/data_store.h"

namespace engine {

class DiskDataStore final : public DataStore {
public:
    explicit DiskDataStore(std::filesystem::path directory, CommitPolicy policy = kDefaultCommitPolicy)
        : _directory(std::move(directory)), _policy(policy) {}

    std::filesystem::path DataDirectory() const override { return _directory; }
    CommitPolicy Policy() const override { return _policy; }
    void Flush() override {}

private:
    std::filesystem::path _directory;
    CommitPolicy _policy;
};

// The XDG data directory named after an application: $XDG_DATA_HOME/<appName>, else
// $HOME/.local/share/<appName>. Throws std::runtime_error when neither variable is set.
std::filesystem::path XdgDataDirectory(std::string_view appName);

}  // namespace engine
