#pragma once

#include <curl/curl.h>

#include <string>

namespace platform {

// One libcurl transfer on a multi handle of its own, moved on by Step() once a frame without
// waiting. The requests of the app (the order download, the progress sync) derive from it and
// set their options between Open() and Start().
class CurlTransfer {
protected:
    CurlTransfer() = default;
    ~CurlTransfer() { Release(); }
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Makes the handles with the options every transfer shares; false when they cannot be made.
    bool Open();
    // Hands the transfer to its multi handle; false when that fails.
    bool Start();
    // Runs what is ready. Returns true, with the result, once the transfer has ended; a failure
    // of the multi handle itself ends it with CURLE_FAILED_INIT.
    bool Step(CURLcode& result);
    // The text for a failed result: curl's own message for it when it gave none.
    std::string ErrorText(CURLcode code) const { return errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(code); }
    long Status() const;
    // Frees the handles (and the header list); safe to call more than once.
    void Release();

    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;

private:
    bool added_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace platform
