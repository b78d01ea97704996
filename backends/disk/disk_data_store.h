#pragma once
// The desktop's and headless runs' data store: a folder on the local disk. SQLite's synchronous
// commits reach the disk by themselves, so Flush has nothing left to do.

#include <filesystem>
#include <utility>

#include "engine/platform/data_store.h"

namespace backend {

class DiskDataStore final : public engine::DataStore {
public:
    explicit DiskDataStore(std::filesystem::path directory,
                           engine::CommitPolicy policy = engine::kDefaultCommitPolicy)
        : _directory(std::move(directory)), _policy(policy) {}

    std::filesystem::path DataDirectory() const override { return _directory; }
    engine::CommitPolicy Policy() const override { return _policy; }
    void Flush() override {}

private:
    std::filesystem::path _directory;
    engine::CommitPolicy _policy;
};

}  // namespace backend
