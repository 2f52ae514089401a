#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app::backup {

// One request to a WebDAV server: GET or PUT of one file.
struct DavRequest {
    std::string method;  // "GET" or "PUT"
    std::string url;
    std::string user, password;        // both empty: no authentication
    std::vector<std::string> headers;  // "Name: value"
    std::vector<std::uint8_t> body;    // PUT only
    std::size_t maxBodyBytes = std::size_t{256} << 20;
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds totalTimeout{120000};
};

struct DavResponse {
    long status = 0;    // 0 when no answer arrived
    std::string etag;   // as the server sent it, quotes included
    std::vector<std::uint8_t> body;
    std::string error;  // why no answer arrived; empty when one did
};

// One request in flight; Poll() does what is ready without waiting, once a frame, and returns
// true once the answer is final.
class DavOperation {
public:
    virtual ~DavOperation() = default;
    virtual bool Poll() = 0;
    virtual const DavResponse& response() const = 0;
};

// The platform's WebDAV transport. Redirects go only to https; credentials are sent only to
// the host they were given for.
class DavClient {
public:
    virtual ~DavClient() = default;
    virtual std::unique_ptr<DavOperation> Start(DavRequest request) = 0;
};

// Empty when `address` may be synced with: https, or http to this machine only (a password
// must not cross a network in the clear). Otherwise what is wrong, for the user.
std::string SyncAddressProblem(std::string_view address);

// The file the progress is kept in on the server: "<address>/quillamon-progress.zip".
std::string SyncFileUrl(std::string_view address);

}  // namespace app::backup
