/*
 * Sets XDG_DATA_HOME and HOME to chosen values, or unsets them, and checks which folder
 * backend::XdgDataDirectory derives for the name "game". A scoped guard changes one variable and
 * puts its earlier state back on destruction, so no case leaks into the next. The last check
 * removes both variables and expects an exception.
 */
#include "backends/disk/data_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : _name(name) {
        // Copied before the change, because setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentVariable() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* _name;
    // Empty means the variable was unset before, which the destructor restores with unsetenv, not
    // with an empty value.
    std::optional<std::string> _old;
};

TEST(XdgDataDirectory, FollowsTheXdgRules) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"/data", "/home/p", "/data/game"},
        {nullptr, "/home/p", "/home/p/.local/share/game"},
        {"", "/home/p", "/home/p/.local/share/game"},
        {"relative/data", "/home/p", "/home/p/.local/share/game"},
        {"/data", nullptr, "/data/game"},
    };
    for (const Case& c : cases) {
        EnvironmentVariable dataHome("XDG_DATA_HOME", c.dataHome);
        EnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(backend::XdgDataDirectory("game"), std::filesystem::path(c.expected))
            << (c.dataHome ? c.dataHome : "(unset)");
    }
    EnvironmentVariable dataHome("XDG_DATA_HOME", nullptr);
    EnvironmentVariable home("HOME", nullptr);
    EXPECT_THROW(backend::XdgDataDirectory("game"), std::runtime_error);
}

}  // namespace
