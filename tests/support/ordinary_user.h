#pragma once
// File permissions hold for an ordinary user only: root reads and writes whatever the mode bits
// say. Tests of permissions run their checks through AsOrdinaryUser, which, under root, hands the
// folder to the user "nobody" and runs the check in a child process as that user.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace testing_support {

// What `check` found wrong (empty for nothing), or nothing when the check could not be run as an
// ordinary user (root without the right to change user); the caller skips then. Under root,
// `folder` and everything in it first go to "nobody". `prepare` runs before the check, as the
// ordinary user, to set the modes the check needs.
std::optional<std::string> AsOrdinaryUser(const std::filesystem::path& folder,
                                          const std::function<void()>& prepare,
                                          const std::function<std::string()>& check);

}  // namespace testing_support
