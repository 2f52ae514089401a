#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace app {

// What a plain GET may cost. A download that breaks a limit fails with a reason.
struct WebRequestLimits {
    int maxRedirects = 3;
    std::size_t maxBodyBytes = 256 * 1024;
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{15000};
};

// The outcome of a finished request: the body of a 2xx answer, or why there is none.
struct WebResponse {
    bool ok = false;
    long status = 0;  // the HTTP status, 0 when none arrived
    std::string body;
    std::string error;
};

// One request in flight. Poll() does the work that is ready without waiting and is called once a
// frame; it returns true once the request is done, and response() is then final.
class WebRequestOperation {
public:
    virtual ~WebRequestOperation() = default;
    virtual bool Poll() = 0;
    virtual const WebResponse& response() const = 0;
};

// Starts GET requests; the platform supplies one. Only http and https addresses are fetched,
// also after a redirect.
class WebRequestClient {
public:
    virtual ~WebRequestClient() = default;
    virtual std::unique_ptr<WebRequestOperation> Get(const std::string& url, const WebRequestLimits& limits) = 0;
};

// The run's client. Without one every request fails at once, saying so.
class WebRequests {
public:
    static void Install(std::shared_ptr<WebRequestClient> client) { Slot() = std::move(client); }
    static std::unique_ptr<WebRequestOperation> Get(const std::string& url, const WebRequestLimits& limits = {});

private:
    static std::shared_ptr<WebRequestClient>& Slot() {
        static std::shared_ptr<WebRequestClient> client;
        return client;
    }
};

}  // namespace app
