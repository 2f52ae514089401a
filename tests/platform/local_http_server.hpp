/*
 * Serves canned HTTP replies over loopback from one background thread. The socket is already bound
 * and listening when the constructor returns, so Url works before Start. After Start the loop
 * takes one connection at a time, looks the request's path up in the answer map and writes the
 * stored bytes back. That map has no lock, so it has to be filled before the thread runs.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace platform_test {

// A small HTTP server on 127.0.0.1 at a port the system picks, for tests of the web client. Each
// path answers with the raw bytes given for it (status line, headers and body as they stand);
// a path given as kSilent reads the request and never answers. Unknown paths get a 404.
class LocalHttpServer {
public:
    static inline const std::string kSilent = "<silent>";

    LocalHttpServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 16);
        // Binding to port 0 leaves the choice to the kernel, so the real number is read back here
        // for Url to use.
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~LocalHttpServer() {
        // The loop checks this flag between its short polls. Joining before closing means the
        // thread can no longer be using listen_ or adding to held_.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int fd : held_) ::close(fd);
        ::close(listen_);
    }

    // Set every answer before Start.
    void Answer(const std::string& path, std::string raw) { answers_[path] = std::move(raw); }
    static std::string Ok(const std::string& body, const std::string& type = "application/json") {
        return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    void Start() {
        thread_ = std::thread([this] { Loop(); });
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_; }

private:
    void Loop() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            ++requests_;
            std::string request;
            char buf[4096];
            // Reads up to the blank line that ends the headers; a request body is not waited for.
            // A second of silence or a closed connection ends the read, and whatever arrived is
            // looked up as it is.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd r{fd, POLLIN, 0};
                if (::poll(&r, 1, 1000) <= 0) break;
                ssize_t n = ::read(fd, buf, sizeof buf);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            const auto sp = request.find(' ');
            // For "GET /a.json HTTP/1.1" the spaces are at 3 and 11, so this takes 7 characters
            // from 4: "/a.json". A query string stays part of the key.
            const std::string path = sp == std::string::npos ? "" : request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
            auto it = answers_.find(path);
            if (it != answers_.end() && it->second == kSilent) {
                held_.push_back(fd);  // kept open, never answered
                continue;
            }
            const std::string raw = it != answers_.end() ? it->second
                                                         : "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
            std::size_t off = 0;
            // send may take only part of the bytes, hence the offset. MSG_NOSIGNAL turns a client
            // that hung up into an error return instead of a SIGPIPE that would end the test
            // process.
            while (off < raw.size()) {
                ssize_t n = ::send(fd, raw.data() + off, raw.size() - off, MSG_NOSIGNAL);
                if (n <= 0) break;
                off += static_cast<std::size_t>(n);
            }
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::map<std::string, std::string> answers_;
    std::vector<int> held_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    // Counts accepted connections, silent and 404 ones included; atomic because the test reads it
    // while the loop runs.
    std::atomic<int> requests_{0};
};

}  // namespace platform_test
