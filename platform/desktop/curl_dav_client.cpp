/*
 * Runs one HTTP exchange per operation object, on curl handles the object owns. The constructor
 * sets the options and starts the transfer, Poll moves it on, and curl calls Write and Header
 * meanwhile to fill response_. The exchange ends in Complete or Finish, which set done_ and free
 * the handles, so the response is ready once Poll returns true. A failure to start is stored the
 * same way and shows up at the first Poll.
 */
#include "platform/desktop/curl_dav_client.hpp"

#include <algorithm>
#include <cctype>

#include "platform/desktop/curl_transfer.hpp"

namespace platform {

namespace {

class CurlDavOperation : public app::backup::DavOperation, private CurlTransfer {
public:
    // Curl holds pointers to this object and to the body and error buffer inside it, so the
    // operation must stay at one address for its whole life. curl_easy_setopt is variadic, which
    // is why numbers are cast to exactly long or curl_off_t.
    explicit CurlDavOperation(app::backup::DavRequest request) : request_(std::move(request)) {
        if (!Open()) {
            Finish("cannot start a web request");
            return;
        }
        curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 3L);
        curl_easy_setopt(easy_, CURLOPT_UNRESTRICTED_AUTH, 0L);
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request_.connectTimeout.count()));
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(request_.totalTimeout.count()));
        // A server that drips: under 64 bytes a second for 20 s ends the transfer.
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 64L);
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, 20L);
        curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.maxBodyBytes));
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlDavOperation::Write);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlDavOperation::Header);
        curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
        if (!request_.user.empty() || !request_.password.empty()) {
            curl_easy_setopt(easy_, CURLOPT_USERNAME, request_.user.c_str());
            curl_easy_setopt(easy_, CURLOPT_PASSWORD, request_.password.c_str());
            // With two methods allowed, curl first finds out what the server offers and then
            // prefers Digest to Basic.
            curl_easy_setopt(easy_, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
        }
        for (const std::string& h : request_.headers) headers_ = curl_slist_append(headers_, h.c_str());
        if (request_.method == "PUT") {
            // A header name with no value removes curl's own "Expect: 100-continue", so an upload
            // does not pause for the server's go-ahead.
            headers_ = curl_slist_append(headers_, "Expect:");
            curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, "PUT");
            // Curl does not copy these bytes; they stay valid because request_ owns them as long
            // as the operation lives.
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(request_.body.data()));
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        }
        if (!Start()) Finish("cannot start a web request");
    }

    bool Poll() override {
        if (done_) return true;
        CURLcode result = CURLE_OK;
        if (Step(result)) Complete(result);
        return done_;
    }
    const app::backup::DavResponse& response() const override { return response_; }

private:
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self) {
        auto* op = static_cast<CurlDavOperation*>(self);
        const std::size_t n = size * count;
        // Counts the bytes that really arrive, so the cap holds even when no length was declared.
        // With a cap of 1000 and 900 stored, 100 more are taken but 101 are not; the 0 returned
        // then makes curl abort.
        if (op->response_.body.size() + n > op->request_.maxBodyBytes) {
            op->tooLarge_ = true;
            return 0;
        }
        op->response_.body.insert(op->response_.body.end(), data, data + n);
        return n;
    }

    static std::size_t Header(char* data, std::size_t size, std::size_t count, void* self) {
        auto* op = static_cast<CurlDavOperation*>(self);
        const std::size_t n = size * count;
        std::string line(data, n);
        // Each answer of a redirect chain starts anew.
        if (line.starts_with("HTTP/")) op->response_.etag.clear();
        if (line.size() > 5) {
            std::string name = line.substr(0, 5);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            if (name == "etag:") {
                std::string value = line.substr(5);
                const auto b = value.find_first_not_of(" \t");
                const auto e = value.find_last_not_of(" \t\r\n");
                // The quotes stay part of the tag: from ETag: "abc" and its line end, b is 1 and e
                // is 5, which leaves the five characters "abc" with quotes. A blank value gives an
                // empty tag.
                op->response_.etag = b == std::string::npos ? std::string() : value.substr(b, e - b + 1);
            }
        }
        return n;
    }

    void Complete(CURLcode code) {
        const long status = Status();
        // Tested before the general error text, because after Write has refused data curl reports
        // just a write error.
        if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) return Finish("the answer is too large");
        if (code == CURLE_FAILED_INIT) return Finish("the web request failed");
        if (code != CURLE_OK) return Finish(ErrorText(code));
        // An HTTP status such as 404 or 412 is still a completed exchange, left for the caller to
        // judge; status 0 with an error text means the exchange failed.
        response_.status = status;
        done_ = true;
        Release();
    }

    void Finish(std::string why) {
        response_.status = 0;
        response_.body.clear();
        response_.error = std::move(why);
        done_ = true;
        Release();
    }

    app::backup::DavRequest request_;
    bool done_ = false;
    bool tooLarge_ = false;
    app::backup::DavResponse response_;
};

}  // namespace

CurlDavClient::CurlDavClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }
CurlDavClient::~CurlDavClient() { curl_global_cleanup(); }

std::unique_ptr<app::backup::DavOperation> CurlDavClient::Start(app::backup::DavRequest request) {
    return std::make_unique<CurlDavOperation>(std::move(request));
}

}  // namespace platform
