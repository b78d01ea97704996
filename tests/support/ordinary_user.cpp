/*
 * Forks a child that runs a check without root rights and returns the text it finds through a
 * pipe. Under root, the parent gives the folder away first, because the child could not do so once
 * it has changed user. The parent reads to end of file before waiting, so a long text cannot fill
 * the pipe and leave both processes stuck.
 */
#include "support/ordinary_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace testing_support {
namespace {

constexpr uid_t kNobody = 65534;
constexpr char kCannotChangeUser = '\x01';

void GiveToNobody(const std::filesystem::path& folder) {
    ::chown(folder.c_str(), kNobody, kNobody);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        ::lchown(entry.path().c_str(), kNobody, kNobody);
    }
}

bool BecomeNobody() {
    // Groups go first: after setuid the process would no longer have the right to change them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

[[noreturn]] void RunChild(int out, const std::function<void()>& prepare,
                           const std::function<std::string()>& check) {
    std::string found;
    if (::geteuid() == 0 && !BecomeNobody()) {
        found = kCannotChangeUser;
    } else {
        prepare();
        found = check();
    }
    const char* data = found.data();
    for (std::size_t left = found.size(); left > 0;) {
        const ssize_t written = ::write(out, data, left);
        if (written <= 0) break;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    ::_exit(0);
}

}  // namespace

std::optional<std::string> AsOrdinaryUser(const std::filesystem::path& folder,
                                          const std::function<void()>& prepare,
                                          const std::function<std::string()>& check) {
    if (::geteuid() == 0) GiveToNobody(folder);
    int channel[2];
    if (::pipe(channel) != 0) return "cannot make a pipe to the check";
    // Output still buffered here would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == -1) return "cannot fork the check";
    if (child == 0) {
        ::close(channel[0]);
        RunChild(channel[1], prepare, check);
    }
    ::close(channel[1]);
    std::string found;
    char buffer[4096];
    // End of file comes only because the parent has closed its own copy of the write end.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) found.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the check ended abnormally";
    // Only a lone marker byte means a skip; a longer text that starts with it is still returned.
    if (found == std::string(1, kCannotChangeUser)) return std::nullopt;
    return found;
}

}  // namespace testing_support
