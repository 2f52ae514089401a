/*
 * Reads one remote value by name and converts it to the kind the caller asks for. The value comes
 * from the main analytics app's remote config service; an empty answer tells the caller to use its
 * own default. Conversion is strict except for Single, which also takes integers, and String,
 * which takes every kind.
 */
#include "app/services/remote_config_bridge.hpp"

#include <charconv>
#include <cmath>

#include "app/services/analytics_manager.hpp"
#include "engine/core/log.hpp"

namespace app {

namespace {

// The cases follow the order of RemoteValue's alternatives and must change with it.
const char* KindName(const RemoteValue& v) {
    switch (v.index()) {
        case 0: return "a boolean";
        case 1: return "an integer";
        case 2: return "a number";
        default: return "a text";
    }
}

std::string TextOf(const RemoteValue& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const double* d = std::get_if<double>(&v)) {
        // The shortest form of a double needs far fewer than 64 characters, so the conversion
        // cannot run out of room.
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, *d);
        return std::string(buf, r.ptr);
    }
    return std::get<std::string>(v);
}

}  // namespace

std::optional<RemoteConfigBridge::Data> RemoteConfigBridge::ReturnSimpleRCData(std::string_view parameterName, Type dataType) {
    if (dataType == Type::Double) {
        engine::Log::Error("ReturnSimpleRCData - dataType is not a valid type");
        return std::nullopt;
    }
    AnalyticsManager* manager = AnalyticsManager::_instance;
    // The manager, its main app and the service may each be absent; that ends quietly with no
    // value.
    RemoteConfigService* service = manager && manager->mainAnalyticsApp ? manager->mainAnalyticsApp->remoteConfig() : nullptr;
    if (!service) return std::nullopt;
    std::optional<RemoteValue> value = service->GetValue(parameterName);
    if (!value) return std::nullopt;

    std::optional<Data> out;
    switch (dataType) {
        case Type::Boolean:
            // No conversion here: an integer 1 asked for as Boolean leaves `out` empty.
            if (const bool* b = std::get_if<bool>(&*value)) out = *b;
            break;
        case Type::Integer:
            if (const auto* i = std::get_if<std::int64_t>(&*value)) out = *i;
            break;
        case Type::Single:
            // An integer 3 becomes 3.0; a double beyond float's range, such as 1e300, fails the
            // finite check and counts as a mismatch.
            if (const auto* i = std::get_if<std::int64_t>(&*value)) out = static_cast<float>(*i);
            else if (const double* d = std::get_if<double>(&*value); d && std::isfinite(static_cast<float>(*d)))
                out = static_cast<float>(*d);
            break;
        case Type::String: out = TextOf(*value); break;
        case Type::Double: break;
    }
    // Only a value that exists but does not fit gets here; an absent one returned earlier without
    // a warning.
    if (!out)
        engine::Log::Warn("remote value \"{}\" is {}, not of the kind asked for; the default is used", parameterName,
                          KindName(*value));
    return out;
}

}  // namespace app
