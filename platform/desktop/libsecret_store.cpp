#include "platform/desktop/libsecret_store.hpp"

#include <libsecret/secret.h>

#include <string>

namespace platform {

namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.quillamon.ProgressSync",
        SECRET_SCHEMA_NONE,
        {{"address", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"user", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

std::string TakeError(GError* error) {
    std::string why = error && error->message ? error->message : "the secret service does not answer";
    if (error) g_error_free(error);
    return why;
}

}  // namespace

bool LibsecretStore::Store(std::string_view address, std::string_view user, std::string_view password, std::string* why) {
    const std::string a(address), u(user), p(password);
    GError* error = nullptr;
    const gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, "Quillamon progress sync", p.c_str(), nullptr,
                                                   &error, "address", a.c_str(), "user", u.c_str(), nullptr);
    if (ok && !error) return true;
    if (why) *why = TakeError(error);
    else if (error) g_error_free(error);
    return false;
}

std::optional<std::string> LibsecretStore::Lookup(std::string_view address, std::string_view user, std::string* why) {
    const std::string a(address), u(user);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "address", a.c_str(), "user", u.c_str(), nullptr);
    if (error) {
        if (why) *why = TakeError(error);
        else g_error_free(error);
        if (found) secret_password_free(found);
        return std::nullopt;
    }
    if (!found) {
        if (why) *why = "no password is kept for this address";
        return std::nullopt;
    }
    std::string out(found);
    secret_password_free(found);
    return out;
}

void LibsecretStore::Forget(std::string_view address, std::string_view user) {
    const std::string a(address), u(user);
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "address", a.c_str(), "user", u.c_str(), nullptr);
    if (error) g_error_free(error);
}

}  // namespace platform
