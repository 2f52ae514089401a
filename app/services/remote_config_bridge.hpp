#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace app {

// Reads one remote value from the running service.
class RemoteConfigBridge {
public:
    enum class Type { Boolean, Integer, Single, String, Double };
    using Data = std::variant<bool, std::int64_t, float, std::string>;

    // The value of `parameterName` as `dataType`. Nothing when the service has no such value,
    // when it holds a value of another kind (logged) or when `dataType` is not one of boolean,
    // integer, single float and string (logged).
    static std::optional<Data> ReturnSimpleRCData(std::string_view parameterName, Type dataType);
};

}  // namespace app
