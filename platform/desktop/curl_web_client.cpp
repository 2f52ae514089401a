/*
 * Fetches one address per request object and gathers the body in memory. The constructor checks
 * the address, sets the limits and starts the transfer; each Poll then advances it until Complete
 * or Finish sets done_ and frees the handles. A refused address or a failed start also ends in
 * Finish, so callers see it as a finished request with an error, not as an exception.
 */
#include "platform/desktop/curl_web_client.hpp"

#include <algorithm>

#include "engine/io/web_address.hpp"
#include "platform/desktop/curl_transfer.hpp"

namespace platform {

namespace {

class CurlRequest : public app::WebRequestOperation, private CurlTransfer {
public:
    CurlRequest(const std::string& url, const app::WebRequestLimits& limits) : limit_(limits.maxBodyBytes) {
        if (!engine::IsHttpAddress(url)) {
            Finish("only http and https addresses are fetched: " + url);
            return;
        }
        if (!Open()) {
            Finish("cannot start a web request");
            return;
        }
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
        // Curl reads -1 as no limit on redirects, so a negative setting is raised to 0, which
        // makes the first redirect an error.
        curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, limits.maxRedirects)));
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
        curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
        curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequest::Write);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        if (!Start()) Finish("cannot start a web request");
    }

    bool Poll() override {
        if (done_) return true;
        CURLcode result = CURLE_OK;
        if (Step(result)) Complete(result);
        return done_;
    }
    const app::WebResponse& response() const override { return response_; }

private:
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self) {
        auto* r = static_cast<CurlRequest*>(self);
        const std::size_t n = size * count;
        // A body past the cap stops the transfer here, whatever the server declared.
        if (r->response_.body.size() + n > r->limit_) {
            r->tooLarge_ = true;
            // Returning less than n makes curl abort with a write error; tooLarge_ lets Complete
            // name the real cause.
            return 0;
        }
        r->response_.body.append(data, n);
        return n;
    }

    void Complete(CURLcode code) {
        // Has to be read before Release frees the handle. Finish leaves the status alone, so a 404
        // ends with ok false, an empty body and status 404 beside the error text.
        response_.status = Status();
        // The message rounds down to whole KiB: a limit of 1572864 bytes is shown as 1536, one of
        // 1500 bytes as 1.
        if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED)
            return Finish("the answer is larger than " + std::to_string(limit_ / 1024) + " KiB");
        if (code == CURLE_FAILED_INIT) return Finish("the web request failed");
        if (code != CURLE_OK) return Finish(ErrorText(code));
        if (response_.status < 200 || response_.status > 299)
            return Finish("the server answered " + std::to_string(response_.status));
        response_.ok = true;
        done_ = true;
        Release();
    }

    void Finish(std::string why) {
        response_.ok = false;
        response_.body.clear();
        response_.error = std::move(why);
        done_ = true;
        Release();
    }

    bool done_ = false;
    bool tooLarge_ = false;
    std::size_t limit_;
    app::WebResponse response_;
};

}  // namespace

// Curl counts these global calls, so each client's cleanup balances its own init and other clients
// keep working. Requests should be gone before their client is.
CurlWebClient::CurlWebClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }
CurlWebClient::~CurlWebClient() { curl_global_cleanup(); }

std::unique_ptr<app::WebRequestOperation> CurlWebClient::Get(const std::string& url, const app::WebRequestLimits& limits) {
    return std::make_unique<CurlRequest>(url, limits);
}

}  // namespace platform
