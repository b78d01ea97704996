/*
 * Gives a file descriptor a single owner: moving hands it over and leaves -1 behind, which Reset
 * and the destructor do not close.
 */
#pragma once
// A file descriptor closed with its owner.

#include <unistd.h>

#include <utility>

namespace backend {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : _fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        // Without this check a self-move would close the descriptor the object should keep.
        if (this != &other) {
            Reset();
            _fd = std::exchange(other._fd, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const { return _fd; }
    explicit operator bool() const { return _fd >= 0; }
    void Reset() {
        if (_fd >= 0) ::close(_fd);
        _fd = -1;
    }

private:
    int _fd = -1;
};

}  // namespace backend
