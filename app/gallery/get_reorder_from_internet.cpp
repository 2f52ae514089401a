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
    StartCoroutine(Download());
}

engine::Routine GetReorderFromInternet::Download() {
    std::shared_ptr<WebRequestOperation> request = WebRequests::Get(jsonUrl, limits);
    co_await engine::WaitUntil([request] { return request->Poll(); });
    const WebResponse& r = request->response();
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
