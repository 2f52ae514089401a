#pragma once

#include <memory>
#include <string>

#include "app/services/web_request.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

namespace app {

class OrderChangeSettingsSO;

// Downloads an order document when it starts and applies it to `orderSettings`. The shipped
// order stays in force until then, and whenever the download or the document is bad.
class GetReorderFromInternet : public engine::BehaviourT<GetReorderFromInternet> {
public:
    GetReorderFromInternet() = default;
    // A copy starts with no request of its own.
    GetReorderFromInternet(const GetReorderFromInternet& other)
        : engine::BehaviourT<GetReorderFromInternet>(other), orderSettings(other.orderSettings), jsonUrl(other.jsonUrl),
          reorderImplemented(other.reorderImplemented), limits(other.limits) {}

    OrderChangeSettingsSO* orderSettings = nullptr;
    std::string jsonUrl;
    bool reorderImplemented = false;
    WebRequestLimits limits;

    // The download ended (applied or not); for waiting in tests and benchmarks.
    bool done() const { return done_; }
    bool applied() const { return applied_; }

protected:
    void Start() override;

private:
    engine::Routine Download();
    std::unique_ptr<WebRequestOperation> request_;
    bool done_ = false;
    bool applied_ = false;
};

}  // namespace app
