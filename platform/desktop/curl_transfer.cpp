/*
 * Takes a single curl transfer through Open, Start, repeated Step calls and Release. Release can
 * follow a failure at any of these stages, since it tests each handle by itself.
 */
#include "platform/desktop/curl_transfer.hpp"

namespace platform {

bool CurlTransfer::Open() {
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    if (!multi_ || !easy_) return false;
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    return true;
}

bool CurlTransfer::Start() {
    // Curl keeps this list by pointer, so it has to live until Release has cleaned up the easy
    // handle.
    if (headers_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    added_ = curl_multi_add_handle(multi_, easy_) == CURLM_OK;
    return added_;
}

bool CurlTransfer::Step(CURLcode& result) {
    int running = 0;
    if (curl_multi_perform(multi_, &running) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        return true;
    }
    int left = 0;
    // The transfer's own result code comes from this message queue, not from the running count.
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
        if (m->msg == CURLMSG_DONE && m->easy_handle == easy_) {
            result = m->data.result;
            return true;
        }
    }
    return false;
}

long CurlTransfer::Status() const {
    long status = 0;
    if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

void CurlTransfer::Release() {
    // The easy handle has to leave the multi handle before either is cleaned up.
    if (multi_ && easy_ && added_) curl_multi_remove_handle(multi_, easy_);
    added_ = false;
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
    if (headers_) curl_slist_free_all(headers_);
    easy_ = nullptr;
    multi_ = nullptr;
    headers_ = nullptr;
}

}  // namespace platform
