#pragma once
// The error of a data file that does not parse or does not fit: it names the file and the
// JSON path of the field, e.g. "assets/levels/level_03.json:/objects/4/components/1/_multyCount:
// expected integer". Problems of the whole file (missing, not JSON) have no path.

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class DataError : public std::runtime_error {
public:
    DataError(std::string_view file, std::string_view pointer, std::string_view problem);

    const std::string& File() const { return _file; }
    const std::string& Pointer() const { return _pointer; }
    const std::string& Problem() const { return _problem; }
    // The same fault seen from the value that holds it: `outer` goes before the pointer.
    DataError Within(std::string_view outer) const;

private:
    std::string _file;
    std::string _pointer;
    std::string _problem;
};

// A fault of a whole chain of files that refer to each other (templates copying templates too
// deep): it reaches the caller as it is, not wrapped once by every file of the chain.
class TemplateChainError : public DataError {
public:
    using DataError::DataError;
};

}  // namespace engine
