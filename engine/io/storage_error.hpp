#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The one error type for failed reads and writes of the app's own files and payloads.
// Storage code raises it; callers decide whether to recover.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
