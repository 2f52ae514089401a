/*
 * Fetches a picture order once at start and hands the body to the order settings, which parse it.
 * The object owns the request and a coroutine polls it. `done_` is set on every path, also when
 * the feature is off, while `applied_` is set only after a successful parse.
 */
#include "app/gallery/get_reorder_from_internet.hpp"

#include <memory>

#include "app/gallery/order_change_settings_so.hpp"
#include "engine/core/log.hpp"

namespace app {

void GetReorderFromInternet::Start() {
    if (!reorderImplemented || jsonUrl.empty()) {
        done_ = true;
        return;
    }
    request_ = WebRequests::Get(jsonUrl, limits);
    StartCoroutine(Download());
}

engine::Routine GetReorderFromInternet::Download() {
    // The request belongs to this object, not to the routine: it is polled once a frame until done.
    co_await engine::WaitUntil([this] { return request_->Poll(); });
    // `r` is a separate object, so it stays valid after the request is destroyed on the next line.
    const WebResponse r = request_->response();
    request_.reset();
    done_ = true;
    if (!r.ok) {
        engine::Log::Warn("picture order not downloaded from {}: {}", jsonUrl, r.error);
        co_return;
    }
    if (!orderSettings) co_return;
    std::string why;
    if (orderSettings->FromJson(r.body, &why)) {
        applied_ = true;
        engine::Log::Info("picture order from {} applied", jsonUrl);
    } else {
        engine::Log::Warn("picture order from {} not applied: {}", jsonUrl, why);
    }
}

}  // namespace app
