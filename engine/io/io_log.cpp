#include "engine/io/io_log.hpp"

#include <cstdio>

namespace engine::io_detail {

void LogWarning(std::string_view message) {
    std::fprintf(stderr, "[warning] %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
}

}  // namespace engine::io_detail
