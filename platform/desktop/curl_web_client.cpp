/*
 * Fetches a web address without blocking, with one libcurl multi handle for each request. The
 * CurlRequest constructor sets the transfer up, Poll moves it on, and libcurl passes the body to
 * Write, which gathers it in response_. A request ends through Complete or Finish, which set done_
 * and free the handles. A failure, even one in the constructor, shows as a finished request with
 * an error text.
 */
#include "platform/desktop/curl_web_client.hpp"

#include <algorithm>

#include <curl/curl.h>

#include "engine/io/web_address.hpp"

namespace platform {

namespace {

// libcurl holds raw pointers to this object and its errorBuffer_, so it must stay at one address
// while the transfer lives; Get creates it on the heap.
class CurlRequest : public app::WebRequestOperation {
public:
    CurlRequest(const std::string& url, const app::WebRequestLimits& limits) : limit_(limits.maxBodyBytes) {
        if (!engine::IsHttpAddress(url)) {
            Finish("only http and https addresses are fetched: " + url);
            return;
        }
        multi_ = curl_multi_init();
        easy_ = curl_easy_init();
        if (!multi_ || !easy_) {
            Finish("cannot start a web request");
            return;
        }
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
        // To libcurl -1 means unlimited redirects, so a negative limit is raised to 0, which
        // allows none.
        curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, limits.maxRedirects)));
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
        // This acts on the size the server declares; Write counts the bytes that really arrive,
        // which covers answers that declare none.
        curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequest::Write);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
        if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
            Finish("cannot start a web request");
            return;
        }
        added_ = true;
    }
    ~CurlRequest() override { Release(); }

    bool Poll() override {
        if (done_) return true;
        int running = 0;
        if (curl_multi_perform(multi_, &running) != CURLM_OK) {
            Finish("the web request failed");
            return true;
        }
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi_, &left))
            if (m->msg == CURLMSG_DONE && m->easy_handle == easy_) Complete(m->data.result);
        return done_;
    }
    const app::WebResponse& response() const override { return response_; }

private:
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self) {
        auto* r = static_cast<CurlRequest*>(self);
        const std::size_t n = size * count;
        // A body past the cap stops the transfer here, whatever the server declared.
        if (r->response_.body.size() + n > r->limit_) {
            // Returning 0 makes libcurl end with a general write error; the flag lets Complete
            // name the real reason.
            r->tooLarge_ = true;
            return 0;
        }
        r->response_.body.append(data, n);
        return n;
    }

    void Complete(CURLcode code) {
        long status = 0;
        // The status has to be read before Finish or Release, which free easy_.
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        response_.status = status;
        if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED)
            return Finish("the answer is larger than " + std::to_string(limit_ / 1024) + " KiB");
        if (code != CURLE_OK) {
            const std::string detail = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(code);
            return Finish(detail);
        }
        if (status < 200 || status > 299) return Finish("the server answered " + std::to_string(status));
        response_.ok = true;
        done_ = true;
        Release();
    }

    void Finish(std::string why) {
        // A partial body is dropped, so a failed request gives an error and perhaps a status, but
        // no data.
        response_.ok = false;
        response_.body.clear();
        response_.error = std::move(why);
        done_ = true;
        Release();
    }

    void Release() {
        // libcurl wants the easy handle taken out of the multi handle before either is cleaned up.
        // The null pointers make a second call harmless, as when the destructor runs after Finish.
        if (multi_ && easy_ && added_) curl_multi_remove_handle(multi_, easy_);
        added_ = false;
        if (easy_) curl_easy_cleanup(easy_);
        if (multi_) curl_multi_cleanup(multi_);
        easy_ = nullptr;
        multi_ = nullptr;
    }

    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    bool added_ = false;
    bool done_ = false;
    bool tooLarge_ = false;
    std::size_t limit_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    app::WebResponse response_;
};

}  // namespace

// Global set-up comes before the first handle and clean-up after the last, so requests from Get
// must be destroyed before the client.
CurlWebClient::CurlWebClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }
CurlWebClient::~CurlWebClient() { curl_global_cleanup(); }

std::unique_ptr<app::WebRequestOperation> CurlWebClient::Get(const std::string& url, const app::WebRequestLimits& limits) {
    return std::make_unique<CurlRequest>(url, limits);
}

}  // namespace platform
