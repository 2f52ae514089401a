#pragma once

#include "app/backup/dav_client.hpp"

namespace platform {

// GET and PUT of one file through libcurl's multi interface, polled once a frame as the other
// web requests are: no thread, no wait. Redirects are followed only to https addresses, and
// the user name and password never go to another host than the one they were given for.
class CurlDavClient : public app::backup::DavClient {
public:
    CurlDavClient();
    ~CurlDavClient() override;
    CurlDavClient(const CurlDavClient&) = delete;
    CurlDavClient& operator=(const CurlDavClient&) = delete;

    std::unique_ptr<app::backup::DavOperation> Start(app::backup::DavRequest request) override;
};

}  // namespace platform
