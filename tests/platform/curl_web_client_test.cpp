/*
 * Runs the web client against a small local server and checks what a caller gets back: a complete
 * body for a good answer, or an empty body and a reason for anything else. Requests are polled
 * rather than waited for, so the tests go through one helper that plays the part of the frame
 * loop. The server's answers are registered before it starts, and each covers a different way for
 * a request to end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/desktop/curl_web_client.hpp"
#include "tests/platform/local_http_server.hpp"

namespace {

using platform_test::LocalHttpServer;

// Polls as a frame loop would, a frame every millisecond, until the request is done.
app::WebResponse Fetch(platform::CurlWebClient& client, const std::string& url, app::WebRequestLimits limits = {}) {
    // The loop gives up after 20000 polls, at least 20 seconds, so a hung request fails the test
    // instead of blocking it. Poll is called once more afterwards and must still say true for a
    // finished request.
    auto op = client.Get(url, limits);
    for (int frame = 0; frame < 20000 && !op->Poll(); ++frame) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(op->Poll()) << url << " never ended";
    return op->response();
}

TEST(CurlWebClient, FetchesA2xxBodyAndRefusesEverythingElseWithAReason) {
    LocalHttpServer server;
    const std::string order = R"({"firstCatOrder": {"array": [1, 0]}})";
    server.Answer("/order.json", LocalHttpServer::Ok(order));
    server.Answer("/moved", "HTTP/1.1 302 Found\r\nLocation: /order.json\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    server.Answer("/to-file", "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    server.Answer("/loop", "HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    server.Answer("/broken", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\nConnection: close\r\n\r\noops");
    // Announces 100 bytes but sends 10 and closes, so a partial body must not pass for a complete
    // one.
    server.Answer("/truncated", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{\"firstCat");
    // 300 KiB is 307200 bytes, above the 262144 of the 256 KiB cap.
    server.Answer("/big", LocalHttpServer::Ok(std::string(300 * 1024, ' ')));
    // No length given: the cap must hold while the body streams in.
    server.Answer("/big-unannounced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(300 * 1024, ' '));
    server.Answer("/silent", LocalHttpServer::kSilent);
    server.Start();

    platform::CurlWebClient client;
    auto ok = Fetch(client, server.Url("/order.json"));
    EXPECT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, order);
    auto moved = Fetch(client, server.Url("/moved"));
    EXPECT_TRUE(moved.ok) << "a redirect within http is followed: " << moved.error;
    EXPECT_EQ(moved.body, order);

    app::WebRequestLimits quick;
    // The silent server would otherwise hold the test for the default timeout.
    quick.totalTimeout = std::chrono::milliseconds(300);
    struct Case {
        std::string path;
        // An empty reason means that some error text is required but its wording is not checked.
        std::string why;
    } cases[] = {
        {"/missing", "404"},
        {"/broken", "500"},
        {"/to-file", ""},
        {"/loop", ""},
        {"/truncated", ""},
        {"/big", "larger than 256 KiB"},
        {"/big-unannounced", "larger than 256 KiB"},
        {"/silent", ""},
    };
    for (const auto& c : cases) {
        auto r = Fetch(client, server.Url(c.path), quick);
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_TRUE(r.body.empty()) << c.path;
        EXPECT_FALSE(r.error.empty()) << c.path;
        if (!c.why.empty()) {
            EXPECT_NE(r.error.find(c.why), std::string::npos) << c.path << ": " << r.error;
        }
    }
}

TEST(CurlWebClient, OnlyHttpAndHttpsAddressesAreFetched) {
    platform::CurlWebClient client;
    // The last address has a host and a path but no scheme, and is refused like the wrong schemes.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "", "127.0.0.1/order.json"}) {
        auto r = Fetch(client, url);
        EXPECT_FALSE(r.ok) << url;
        EXPECT_NE(r.error.find("only http and https"), std::string::npos) << url << ": " << r.error;
    }
}

TEST(CurlWebClient, ANothingAtThePortFailsAfterTheConnectAttempt) {
    int port = 0;
    {
        LocalHttpServer gone;  // a port that was free a moment ago and is closed now
        // Cuts the fixed prefix off the base address to leave the port number. The server goes out
        // of scope right after, which frees the port.
        port = std::stoi(gone.Url("").substr(std::string("http://127.0.0.1:").size()));
    }
    platform::CurlWebClient client;
    auto r = Fetch(client, "http://127.0.0.1:" + std::to_string(port) + "/order.json");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
}

}  // namespace
