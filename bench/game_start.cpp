// Start-up and scene building of the real game.
//
// cold_start_ms: process start to the first drawn frame of the home scene, headless, median of
// several runs of the release binary (it prints "first-frame" once that frame is presented).
// home_build_ms: building the home scene again with every cache warm (pictures, sheets,
// layouts), in process, on the offscreen view.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "app/AppDelegate.h"
#include "app/PlatformServices.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/video/sdl/SdlView.h"
#include "scenes/HomeScene.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One run of the game: milliseconds until it reports its first frame, or a negative value.
double timeToFirstFrame(const std::string& exe, const fs::path& dataDir, const fs::path& script) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string data = dataDir.string();
    const std::string scriptPath = script.string();
    const char* argv[] = {exe.c_str(), "--headless", "--size", "1024x768", "--data-dir", data.c_str(),
                          "--script", scriptPath.c_str(), nullptr};
    setenv("BOLTBRAWL_MARK_FIRST_FRAME", "1", 1);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double ms = -1;
    if (spawned == 0) {
        char buffer[64];
        std::string seen;
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
            seen.append(buffer, static_cast<size_t>(n));
            if (seen.find("first-frame") != std::string::npos) {
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return ms;
}

double coldStartMedian() {
    const std::string exe = std::string(BOLTBRAWL_BINARY_DIR) + "/boltbrawl";
    const TempDir tmp("bench");
    const fs::path dir = tmp.path();
    const fs::path script = dir / "quit.txt";
    std::FILE* f = std::fopen(script.c_str(), "w");
    if (!f) return -1;
    std::fputs("quit\n", f);
    std::fclose(f);
    std::vector<double> runs;
    for (int i = 0; i < 9; ++i) {
        fs::remove_all(dir / "data");  // a fresh install every time
        const double ms = timeToFirstFrame(exe, dir / "data", script);
        if (ms >= 0) runs.push_back(ms);
    }
    if (runs.empty()) return -1;
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void BM_HomeBuild(benchmark::State& state) {
    for (auto _ : state) {
        bb::Scene* scene = HomeScene::createScene();
        benchmark::DoNotOptimize(scene);
        bb::AutoreleasePool::getInstance()->clear();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const double cold = coldStartMedian();

    HeadlessGame game;
    if (!game.start("home")) return 1;
    HomeScene::createScene();  // warm every cache once
    bb::AutoreleasePool::getInstance()->clear();

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("HomeBuild", BM_HomeBuild)->Unit(benchmark::kMillisecond);
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("figure cold_start_ms %.1f ms\n", cold);
    std::printf("figure home_build_ms %.3f ms\n", reporter.of("HomeBuild"));
    return 0;
}
