#pragma once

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
    bool done_ = false;
    bool applied_ = false;
};

}  // namespace app
