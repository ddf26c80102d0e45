// promo-server: a small promotion server for trying the game and for the runner test. Serves
// the files of a folder over HTTP on 127.0.0.1; in every .json file the text {{base}} becomes
// the server's own base URL, so a catalogue can name pictures on the same server whatever port
// it got. One line per request on stdout.
//
//   promo-server --root tests/promotion/site [--images build/Resources/diffusex]
//                [--port N] [--port-file FILE]
//
// --images mounts a second folder under /images/. The game talks to it with a --config file
// whose promotion_server_url is the printed base URL (docs/config.md).
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <pthread.h>

namespace {

struct Options {
    std::string root;
    std::string images;
    int port = 0;   // 0: the system picks one
    std::string portFile;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--root" && hasValue) options.root = argv[++i];
        else if (arg == "--images" && hasValue) options.images = argv[++i];
        else if (arg == "--port" && hasValue) options.port = std::atoi(argv[++i]);
        else if (arg == "--port-file" && hasValue) options.portFile = argv[++i];
        else return false;
    }
    return !options.root.empty();
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: promo-server --root DIR [--images DIR] [--port N] [--port-file FILE]\n";
        return 2;
    }
    // SIGINT and SIGTERM stop the server cleanly; a thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    std::string base;
    // The files of the root; catalogues get their base URL filled in.
    server.Get(R"(/(.+))", [&](const httplib::Request& request, httplib::Response& response) {
        std::string body;
        const std::string path = request.matches[1];
        if (path.find("..") != std::string::npos || !readFile(options.root + "/" + path, body)) {
            response.status = 404;
            return;
        }
        const bool json = path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
        if (json) replaceAll(body, "{{base}}", base);
        response.set_content(body, json ? "application/json" : "application/octet-stream");
    });
    if (!options.images.empty() && !server.set_mount_point("/images", options.images)) {
        std::cerr << "promo-server: no folder " << options.images << "\n";
        return 2;
    }
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::printf("%s %s %d\n", request.method.c_str(), request.path.c_str(), response.status);
        std::fflush(stdout);
    });

    const int port = options.port > 0 ? (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1)
                                      : server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::cerr << "promo-server: cannot listen on 127.0.0.1:" << options.port << "\n";
        return 1;
    }
    base = "http://127.0.0.1:" + std::to_string(port) + "/";
    std::printf("listening on %s\n", base.c_str());
    std::fflush(stdout);
    if (!options.portFile.empty()) std::ofstream(options.portFile) << port << "\n";

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    server.listen_after_bind();
    if (stopper.joinable()) {
        pthread_kill(stopper.native_handle(), SIGTERM);   // wakes it when the server stopped by itself
        stopper.join();
    }
    return 0;
}
