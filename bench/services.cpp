// Costs of the platform services the game calls while it runs: resolving a file name through
// the search paths, reading a dictionary file, and reading and writing one setting.
//
// figure file_lookup_ns      resolving an already-seen bare name (the common case per frame)
// figure file_lookup_miss_us resolving a name that exists in no folder, asked again (remembered)
// figure file_lookup_first_miss_us the same the first time, or after a write (eight stat calls)
// figure plist_parse_us      parsing a model-sized dictionary (80 parts with nested entries)
// figure settings_read_us    one getIntegerForKey on the SQLite store
// figure settings_write_us   one setIntegerForKey, committed (and synced) before it returns
// figure http_shutdown_in_flight_ms  shutting the HTTP client down while a transfer waits on
//                             a server that never answers (what closing the window costs)

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/curl/CurlHttpTransport.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Plist.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/sqlite/SqliteSettingsStore.h"
#include "TimeKeepingReporter.h"
#include "tests/support/TempDir.h"

namespace {

std::string g_dir;

void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string modelDictionary() {
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>steps</key><array>";
    for (int i = 0; i < 80; ++i) {
        xml += "<dict><key>name</key><string>part_" + std::to_string(i) + "</string>"
               "<key>x</key><real>" + std::to_string(i * 3.5) + "</real><key>y</key><integer>" + std::to_string(i) +
               "</integer><key>visible</key><true/><key>frames</key><array><string>a.png</string>"
               "<string>b.png</string></array></dict>";
    }
    return xml + "</array></dict></plist>";
}

void setUpFiles() {
    bb::FileUtils* files = bb::FileUtils::getInstance();
    files->setResourceRoot(g_dir + "Resources");
    for (const char* path : {"game", "res", "sound", "equipments", "minigame1", "minigame2", "minigame3"}) {
        files->addSearchPath(path);
        writeFile(g_dir + "Resources/" + path + "/.keep", "");
    }
    writeFile(g_dir + "Resources/minigame3/minigame3.xml", modelDictionary());
}

void BM_FileLookupHit(benchmark::State& state) {
    bb::FileUtils* files = bb::FileUtils::getInstance();
    for (auto _ : state) benchmark::DoNotOptimize(files->fullPathForFilename("minigame3.xml"));
}
BENCHMARK(BM_FileLookupHit);

void BM_FileLookupMiss(benchmark::State& state) {
    bb::FileUtils* files = bb::FileUtils::getInstance();
    for (auto _ : state) benchmark::DoNotOptimize(files->fullPathForFilename("nowhere.png"));
}
BENCHMARK(BM_FileLookupMiss);

void BM_FileLookupFirstMiss(benchmark::State& state) {
    bb::FileUtils* files = bb::FileUtils::getInstance();
    for (auto _ : state) {
        files->forgetMissingFiles();
        benchmark::DoNotOptimize(files->fullPathForFilename("nowhere.png"));
    }
}
BENCHMARK(BM_FileLookupFirstMiss);

void BM_PlistParse(benchmark::State& state) {
    const std::string xml = modelDictionary();
    for (auto _ : state) benchmark::DoNotOptimize(bb::Plist::parseMap(xml.data(), xml.size(), "bench"));
}
BENCHMARK(BM_PlistParse);

void BM_SettingsRead(benchmark::State& state) {
    bb::SettingsStore* store = bb::SettingsStore::getInstance();
    store->setIntegerForKey("GAME_HIGH_SCORE_1", 1);
    for (auto _ : state) benchmark::DoNotOptimize(store->getIntegerForKey("GAME_HIGH_SCORE_1"));
}
BENCHMARK(BM_SettingsRead);

void BM_SettingsWrite(benchmark::State& state) {
    bb::SettingsStore* store = bb::SettingsStore::getInstance();
    int value = 0;
    for (auto _ : state) store->setIntegerForKey("DIFFUSE_CALL_TIMES", ++value);
}
BENCHMARK(BM_SettingsWrite)->Iterations(200);

// A loopback port that accepts connections and never answers them.
class SilentServer {
public:
    SilentServer() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(socket_, 16) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            url_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/catalogue.json";
    }
    ~SilentServer() { ::close(socket_); }
    const std::string& url() const { return url_; }

private:
    int socket_ = -1;
    std::string url_;
};

void BM_HttpShutdownInFlight(benchmark::State& state) {
    SilentServer server;
    bb::CurlHttpTransport curl;
    bb::Backend<bb::HttpTransport>::install(&curl);
    for (auto _ : state) {
        state.PauseTiming();
        bb::Scheduler scheduler;
        bb::HttpClient* client = bb::HttpClient::getInstance();
        client->setScheduler(&scheduler);
        auto* request = new bb::HttpRequest();
        request->setUrl(server.url());
        request->setResponseCallback([](bb::HttpClient*, bb::HttpResponse*) {});
        client->send(request);
        request->release();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));   // connected, waiting
        state.ResumeTiming();
        bb::HttpClient::destroyInstance();
        state.PauseTiming();
        scheduler.drainMainThreadQueue();
        state.ResumeTiming();
    }
    bb::Backend<bb::HttpTransport>::install(nullptr);
}
BENCHMARK(BM_HttpShutdownInFlight)->Iterations(8)->Unit(benchmark::kMillisecond);

// Keeps each run's mean time per iteration, in nanoseconds.

}  // namespace

int main(int argc, char** argv) {
    TempDir dir("bench");
    if (dir.path().empty()) return 1;
    g_dir = dir.path();
    bb::setLogSink([](const std::string&) {});
    setUpFiles();
    bb::SqliteSettingsStore sqlite;
    bb::Backend<bb::SettingsBackend>::install(&sqlite);
    bb::SettingsStore::getInstance()->open(g_dir + "settings.sqlite");

    benchmark::Initialize(&argc, argv);
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bb::SettingsStore::destroyInstance();
    bb::Backend<bb::SettingsBackend>::install(nullptr);
    auto figure = [&](const char* name, const char* run, double scale, const char* unit) {
        const double nanoseconds = reporter.nanosecondsOf(run);
        if (nanoseconds >= 0) std::printf("figure %s %.3f %s\n", name, nanoseconds * scale, unit);
    };
    figure("file_lookup_ns", "BM_FileLookupHit", 1, "ns");
    figure("file_lookup_miss_us", "BM_FileLookupMiss", 1e-3, "us");
    figure("file_lookup_first_miss_us", "BM_FileLookupFirstMiss", 1e-3, "us");
    figure("plist_parse_us", "BM_PlistParse", 1e-3, "us");
    figure("settings_read_us", "BM_SettingsRead", 1e-3, "us");
    figure("settings_write_us", "BM_SettingsWrite/iterations:200", 1e-3, "us");
    figure("http_shutdown_in_flight_ms", "BM_HttpShutdownInFlight/iterations:8", 1e-6, "ms");
    return 0;
}
