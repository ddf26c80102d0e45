// Hostile HTTP answers (status lines, headers, bodies, redirects) from a server on 127.0.0.1
// that sends the input, byte for byte, to every request; read by the real transport (libcurl
// behind the HttpTransport seam) with the limits the game sets. A relative redirect comes back
// to the same server, so redirect chains are followed too.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/curl/CurlHttpTransport.h"

namespace {

class AnsweringServer {
public:
    AnsweringServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        std::thread([this] { serve(); }).detach();   // lives as long as the process
    }
    void setAnswer(std::string answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answer_ = std::move(answer);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/promo/icon.png"; }

private:
    void serve() {
        for (;;) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            readRequest(client);
            std::string answer;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                answer = answer_;
            }
            for (size_t sent = 0; sent < answer.size();) {
                const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(client);
        }
    }
    static void readRequest(int client) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string answer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static AnsweringServer* server = [] {
        bb::setLogSink([](const std::string&) {});
        return new AnsweringServer();
    }();
    static bb::CurlHttpTransport transport;
    server->setAnswer(std::string(reinterpret_cast<const char*>(data), size));
    bb::HttpTransfer transfer;
    transfer.url = server->url();
    transfer.connectTimeoutMs = 500;
    transfer.totalTimeoutMs = 1000;   // the answer is all there when the server closes
    transfer.maxBodySize = 64 * 1024;
    const std::atomic<bool> cancel{false};
    const bb::HttpResult result = transport.perform(transfer, cancel);
    if (result.completed && (result.body.size() > transfer.maxBodySize || !result.error.empty())) std::abort();
    if (!result.completed && result.error.empty()) std::abort();
    return 0;
}
