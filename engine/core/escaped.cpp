/*
 * Rethrows the exception being handled to get its text, then logs it, with the owner if there is
 * one.
 */
#include "engine/core/escaped.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

void LogEscapedException(std::string_view callIn, const Object* owner) {
    std::string what;
    try {
        // With no exception being handled, this would call std::terminate.
        throw;
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
        what = "an exception that is no std::exception";
    }
    if (owner != nullptr) {
        Log::Error("{} of {} threw: {}", callIn, owner->Describe(), what);
    } else {
        Log::Error("{} threw: {}", callIn, what);
    }
}

}  // namespace engine
