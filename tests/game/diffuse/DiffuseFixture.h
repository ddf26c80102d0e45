#pragma once

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/net/HttpClient.h"
#include "engine/net/curl/CurlHttpTransport.h"
#include "engine/settings/SettingsStore.h"
#include "framework/AppConfig.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "framework/diffuse/KAVODiffuseData.h"
#include "framework/diffuse/KAVODiffuseDelegator.h"
#include "framework/diffuse/KAVOImageLoader.h"
#include "tests/Loopback.h"
#include "tests/game/GameFixture.h"

// A real HTTP server on 127.0.0.1 in this process: each path answers with a status and a body
// (optionally failing its first n requests, or answering late), and every request is logged
// in arrival order.
class PromotionTestServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        int failFirst = 0;        // the first n requests answer 503
        int delayMs = 0;
        bool cutShort = false;    // promises the whole body, sends half and hangs up
    };

    PromotionTestServer() {
        server_.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            Route route;
            int seen = 0;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                log_.push_back(request.path);
                seen = ++counts_[request.path];
                auto it = routes_.find(request.path);
                if (it == routes_.end()) {
                    response.status = 404;
                    response.set_content("no such file", "text/plain");
                    return;
                }
                route = it->second;
            }
            if (route.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(route.delayMs));
            if (seen <= route.failFirst) {
                response.status = 503;
                return;
            }
            response.status = route.status;
            if (route.cutShort) {
                const std::string body = route.body;
                response.set_content_provider(body.size(), "application/json",
                    [body](size_t offset, size_t, httplib::DataSink& sink) {
                        if (offset > 0) return false;   // hang up half way
                        sink.write(body.data(), body.size() / 2);
                        return true;
                    });
                return;
            }
            response.set_content(route.body, "application/octet-stream");
        });
        port_ = listenOnLoopback(server_, thread_);
    }
    ~PromotionTestServer() {
        server_.stop();
        thread_.join();
    }

    void set(const std::string& path, Route route) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(route);
    }
    void set(const std::string& path, const std::string& body) { set(path, Route{200, body}); }
    std::vector<std::string> log() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return log_;
    }
    int count(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = counts_.find(path);
        return it == counts_.end() ? 0 : it->second;
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::string url(const std::string& path) const { return base() + path.substr(1); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> counts_;
    std::vector<std::string> log_;
};

// Remembers every end code a dialog reports.
struct RecordingDelegator : KAVODiffuseDelegator {
    std::vector<int> codes;
    void onDiffuseEnded(int code) override { codes.push_back(code); }
};

// The game fixture with the real HTTP client (curl on its worker thread), short time-outs,
// and the promotion manager and image queue started afresh for every test.
class DiffuseFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        bb::HttpClient::destroyInstance();
        bb::HttpClient* client = bb::HttpClient::getInstance();
        static bb::CurlHttpTransport curl;   // outlives every client made in this process
        bb::Backend<bb::HttpTransport>::install(&curl);
        client->setTimeoutForConnectMs(2000);
        client->setTimeoutForReadMs(3000);
        savedConfig_ = AppConfig::current();
        // No server unless a test names one: the local copies are the catalogue.
        AppConfig::current().promotionServerUrl = "";
        KAVOImageLoader::getInstance()->clearQueue();
        // A fresh install: the game fixture's own start of the manager is not a launch.
        bb::SettingsStore::getInstance()->setBoolForKey(KAVODiffuse::kLaunchTimeKey, false);
    }

    void TearDown() override {
        settle(10.0);   // every answer still on its way arrives within this test
        bb::HttpClient::destroyInstance();
        AppConfig::current() = savedConfig_;
        GameFixture::TearDown();
    }

    // Steps frames (and lets real time pass for the network) until `done` or `seconds`.
    bool waitFor(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The catalogue has been answered and the image queue has run dry.
    bool settle(double seconds = 15.0) {
        return waitFor([] {
            return !KAVODiffuse::getInstance()->isWaitingForCatalogue() &&
                   !KAVOImageLoader::getInstance()->isRequestOutstanding() &&
                   bb::HttpClient::getInstance()->pendingCount() == 0;
        }, seconds);
    }

    std::vector<std::string> entryNames() const {
        std::vector<std::string> names;
        for (KAVODiffuseData* entry : KAVODiffuse::getInstance()->getEntries()) names.push_back(entry->getName());
        return names;
    }
    // Every file in the writable folder, sorted, the settings store's journals left out.
    std::vector<std::string> writableFiles() const {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(dataDir())) {
            const std::string name = item.path().filename().string();
            if (name.rfind("settings.sqlite-", 0) != 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    bool writableHas(const std::string& name) const { return std::filesystem::exists(dataDir() / name); }

private:
    AppConfig savedConfig_;
};
