/*
 * Forwards a GET to the installed client, or returns an already failed operation, so callers can
 * poll either one alike.
 */
#include "app/services/web_request.hpp"

namespace app {

namespace {

// Done at the first Poll(), with `ok` false and `status` 0 from the defaults and the reason in
// `error`.
class FailedRequest : public WebRequestOperation {
public:
    explicit FailedRequest(std::string why) { response_.error = std::move(why); }
    bool Poll() override { return true; }
    const WebResponse& response() const override { return response_; }

private:
    WebResponse response_;
};

}  // namespace

std::unique_ptr<WebRequestOperation> WebRequests::Get(const std::string& url, const WebRequestLimits& limits) {
    if (!Slot()) return std::make_unique<FailedRequest>("this run has no network client");
    return Slot()->Get(url, limits);
}

}  // namespace app
