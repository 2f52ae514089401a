#pragma once

#include <memory>
#include <string>

#include "app/services/web_request.hpp"

namespace platform {

// GET requests through libcurl's multi interface: Poll() runs curl_multi_perform once, which
// moves the transfer on as far as it can without waiting, so a frame loop drives it and no
// thread is made. Only http and https are fetched, on the first address and after every
// redirect; the body, the redirects and the time are limited as the request asks.
class CurlWebClient : public app::WebRequestClient {
public:
    CurlWebClient();
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    std::unique_ptr<app::WebRequestOperation> Get(const std::string& url, const app::WebRequestLimits& limits) override;
};

}  // namespace platform
