#include "engine/prefs/preference_store.h"

#include <fmt/format.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/prefs/preference_database.h"

namespace engine {

// Memory is the truth for reads. A change marks its entry dirty; the writer (or Save, or the end of a
// frame) takes the dirty entries under the lock and commits them as one transaction outside it. A
// deleted key stays as an empty entry until its delete has been taken for commit. A store that
// cannot save marks nothing.
struct PreferenceStore::State {
    struct Entry {
        PreferenceValue value;
        bool dirty = false;
    };

    // Not noexcept on purpose: that makes the table cache each key's hash, which finds go through
    // instead of hashing every key along a bucket again.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    // Compares bytes directly, with no conversion of the stored key: std::equal_to<> goes through
    // layers of calls that an unoptimised build pays for on every write.
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(std::string_view key, const std::string& stored) const {
            return key.size() == stored.size() && std::memcmp(key.data(), stored.data(), key.size()) == 0;
        }
        // The standard lets a map ask in either order; libc++ passes the stored key first.
        bool operator()(const std::string& stored, std::string_view key) const { return (*this)(key, stored); }
        bool operator()(const std::string& key, const std::string& stored) const { return key == stored; }
    };

    using Entries = std::unordered_map<std::string, Entry, KeyHash, KeyEqual>;

    State(DataStore* dataStore, Options storeOptions) : data(dataStore), options(storeOptions) {}

    bool Saves() const { return access == PreferenceAccess::ReadWrite; }
    bool HasPending() const { return clearPending || !dirty.empty(); }

    // Returns true when this is the first pending change, so the writer must be woken.
    bool MarkDirty(Entries::value_type& node) {
        keptInMemory = keptInMemory || !Saves();
        if (node.second.dirty || !Saves()) return false;
        const bool first = !HasPending();
        node.second.dirty = true;
        dirty.push_back(&node);
        return first;
    }

    PreferenceBatch TakePending() {
        PreferenceBatch batch{.clearAll = std::exchange(clearPending, false), .changes = {}};
        batch.changes.reserve(dirty.size());
        for (Entries::value_type* node : dirty) {
            node->second.dirty = false;
            batch.changes.push_back({node->first, node->second.value});
            if (std::holds_alternative<std::monostate>(node->second.value)) {
                entries.erase(batch.changes.back().key);  // once committed, a deleted key is simply absent
            }
        }
        dirty.clear();
        return batch;
    }

    template <class T>
    std::optional<T> Read(std::string_view key) {
        std::lock_guard lock(mutex);
        const auto found = entries.find(key);
        if (found == entries.end()) return std::nullopt;
        const T* value = std::get_if<T>(&found->second.value);
        return value != nullptr ? std::optional<T>(*value) : std::nullopt;
    }

    template <class T, class Given>
    void Set(std::string_view key, const Given& value) {
        bool first = false;
        {
            std::lock_guard lock(mutex);
            auto found = entries.find(key);
            if (found == entries.end()) found = entries.try_emplace(std::string(key)).first;
            // Assigning in place keeps a string's buffer: no allocation for a value that fits.
            if (T* held = std::get_if<T>(&found->second.value)) {
                *held = value;
            } else {
                found->second.value.template emplace<T>(value);
            }
            first = MarkDirty(*found);
        }
        if (first) wake.notify_one();
    }

    void Delete(std::string_view key) {
        bool first = false;
        {
            std::lock_guard lock(mutex);
            const auto found = entries.find(key);
            if (found != entries.end() && !std::holds_alternative<std::monostate>(found->second.value)) {
                found->second.value = std::monostate{};
                first = MarkDirty(*found);
                if (!Saves()) entries.erase(found);
            }
        }
        if (first) wake.notify_one();
    }

    void DeleteAll() {
        bool first = false;
        {
            std::lock_guard lock(mutex);
            first = Saves() && !HasPending();
            keptInMemory = keptInMemory || !Saves();
            entries.clear();
            dirty.clear();
            clearPending = Saves();
        }
        if (first) wake.notify_one();
    }

    // True when nothing is left pending.
    bool Commit() {
        if (!Saves()) return false;
        std::lock_guard commitLock(commitMutex);
        PreferenceBatch batch;
        {
            std::lock_guard lock(mutex);
            batch = TakePending();
        }
        if (batch.Empty()) return true;
        try {
            database->Commit(batch);
            data->Flush();
            return true;
        } catch (const std::runtime_error& error) {
            Log::Error("{}; the changes stay pending", error.what());
            {
                std::lock_guard lock(mutex);
                Requeue(batch);
            }
            wake.notify_one();
            return false;
        }
    }

    // Memory already holds the newest value of every key, so a failed batch only needs its marks back.
    void Requeue(const PreferenceBatch& failed) {
        if (clearPending) return;  // a DeleteAll since then supersedes the whole batch
        clearPending = failed.clearAll;
        for (const PreferenceChange& change : failed.changes) {
            // A key missing from memory was a delete whose empty entry TakePending dropped.
            MarkDirty(*entries.try_emplace(change.key).first);
        }
    }

    void RunWriter() {
        const Log::WorkerThread worker;
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return stopping || HasPending(); });
            // Let the burst that woke us finish, so that it lands in one transaction.
            if (wake.wait_for(lock, options.commitDelay, [&] { return stopping; })) return;
            lock.unlock();
            Commit();
            lock.lock();
        }
    }

    void StopWriter() {
        if (!writer.joinable()) return;
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        writer.join();
    }

    DataStore* const data;
    const Options options;
    std::filesystem::path file;
    PreferenceAccess access = PreferenceAccess::None;
    std::string problem;
    std::function<void(const PreferenceWrite&)> listener;

    // Lock order: commitMutex, then mutex. mutex is never held across disk work.
    std::mutex commitMutex;
    std::unique_ptr<PreferenceDatabase> database;

    std::mutex mutex;
    std::condition_variable wake;
    Entries entries;
    // Nodes of `entries` changed since they were last taken for commit (node addresses survive rehashing).
    std::vector<Entries::value_type*> dirty;
    bool clearPending = false;
    // A change was made to a store that cannot save.
    bool keptInMemory = false;
    bool stopping = false;

    std::thread writer;
};

PreferenceStore::PreferenceStore(DataStore& data, Options options)
    : _state(std::make_unique<State>(&data, options)) {
    State& state = *_state;
    std::vector<PreferenceChange> loaded;
    try {
        state.file = data.DataDirectory() / PreferenceFileName;
        state.database = std::make_unique<PreferenceDatabase>(
            state.file, options.busyTimeout,
            options.readOnly ? PreferenceDatabase::Use::Inspect : PreferenceDatabase::Use::Play, loaded);
    } catch (const std::runtime_error& error) {
        state.problem = error.what();
        Log::Error("{}; nothing will be saved", state.problem);
        return;
    }
    for (PreferenceChange& entry : loaded) {
        state.entries.insert_or_assign(std::move(entry.key), State::Entry{std::move(entry.value)});
    }
    if (!state.database->ReadOnlyBecause().empty()) {
        state.access = PreferenceAccess::ReadOnly;
        state.problem =
            fmt::format("PREFS: [{}] is read-only: {}", state.file.string(), state.database->ReadOnlyBecause());
        Log::Warning("{}; the stored entries are read, nothing will be saved", state.problem);
        return;
    }
    state.access = PreferenceAccess::ReadWrite;
    if (data.Policy() == CommitPolicy::WriterThread) {
        state.writer = std::thread([&state] { state.RunWriter(); });
    }
}

PreferenceStore::PreferenceStore() : _state(std::make_unique<State>(nullptr, Options{})) {
    _state->problem = "PREFS: no data store; the entries are kept in memory only";
}

PreferenceStore::~PreferenceStore() {
    _state->StopWriter();
    _state->Commit();
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    State& state = *_state;
    state.Set<int32_t>(key, value);
    if (state.listener) {
        state.listener({key, PreferenceWriteKind::Set, PreferenceType::Int, fmt::format("{}", value)});
    }
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    State& state = *_state;
    state.Set<float>(key, value);
    if (state.listener) {
        state.listener({key, PreferenceWriteKind::Set, PreferenceType::Float, fmt::format("{}", value)});
    }
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    State& state = *_state;
    state.Set<std::string>(key, value);
    if (state.listener) state.listener({key, PreferenceWriteKind::Set, PreferenceType::String, value});
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    return _state->Read<int32_t>(key).value_or(defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return _state->Read<float>(key).value_or(defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<std::string> value = _state->Read<std::string>(key);
    return value ? std::move(*value) : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_state->mutex);
    const auto found = _state->entries.find(key);
    return found != _state->entries.end() && !std::holds_alternative<std::monostate>(found->second.value);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    _state->Delete(key);
    if (_state->listener) _state->listener({key, PreferenceWriteKind::Delete, std::nullopt, {}});
}

void PreferenceStore::DeleteAll() {
    _state->DeleteAll();
    if (_state->listener) _state->listener({{}, PreferenceWriteKind::DeleteAll, std::nullopt, {}});
}

bool PreferenceStore::Save() {
    return _state->Commit();
}

bool PreferenceStore::Unsaved() const {
    // Waits out the writer's commit: a batch it holds is neither pending nor on disk yet.
    std::lock_guard commitLock(_state->commitMutex);
    std::lock_guard lock(_state->mutex);
    return _state->Saves() ? _state->HasPending() : _state->keptInMemory;
}

void PreferenceStore::CommitAtEndOfFrame() {
    if (_state->data != nullptr && _state->data->Policy() == CommitPolicy::EndOfFrame) _state->Commit();
}

PreferenceAccess PreferenceStore::Access() const {
    return _state->access;
}

const std::string& PreferenceStore::AccessProblem() const {
    return _state->problem;
}

void PreferenceStore::SetWriteListener(std::function<void(const PreferenceWrite&)> listener) {
    _state->listener = std::move(listener);
}

const std::string& PreferenceStore::Damage() const {
    static const std::string none;
    return _state->database ? _state->database->Damage() : none;
}

const std::filesystem::path& PreferenceStore::File() const {
    return _state->file;
}

}  // namespace engine
