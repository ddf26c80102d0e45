// Start-up and scene building of the real game.
//
// cold_start_ms: process start to the first drawn frame of the home scene, headless, median of
// several runs of the release binary (it prints "first-frame" once that frame is presented).
// cold_start_over_empty_window: that over the same median of the plainest program, an empty
// SDL2 + OpenGL ES window (bench/plain/empty_window.cpp), the runs of the two taken in turn so
// that both meet the same moment of the machine.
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

// One run of `argv`: milliseconds until it reports its first frame, or a negative value.
double timeToFirstFrame(const std::vector<std::string>& argv) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    setenv("BOLTBRAWL_MARK_FIRST_FRAME", "1", 1);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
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

double median(std::vector<double> runs) {
    if (runs.empty()) return -1;
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

struct ColdStarts {
    double game = -1, emptyWindow = -1;   // medians, ms
};

ColdStarts coldStartMedians() {
    const std::string exe = std::string(BOLTBRAWL_BINARY_DIR) + "/boltbrawl";
    const std::string empty = std::string(BOLTBRAWL_BINARY_DIR) + "/bench/plain/plain_empty_window";
    const TempDir tmp("bench");
    const fs::path dir = tmp.path();
    const fs::path script = dir / "quit.txt";
    std::FILE* f = std::fopen(script.c_str(), "w");
    if (!f) return {};
    std::fputs("quit\n", f);
    std::fclose(f);
    std::vector<double> games, emptyWindows;
    for (int i = 0; i < 9; ++i) {
        fs::remove_all(dir / "data");  // a fresh install every time
        const double ms = timeToFirstFrame({exe, "--headless", "--size", "1024x768", "--data-dir",
                                            (dir / "data").string(), "--script", script.string()});
        if (ms >= 0) games.push_back(ms);
        const double plain = timeToFirstFrame({empty});
        if (plain >= 0) emptyWindows.push_back(plain);
    }
    return {median(games), median(emptyWindows)};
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
    const ColdStarts cold = coldStartMedians();

    HeadlessGame game;
    if (!game.start("home")) return 1;
    HomeScene::createScene();  // warm every cache once
    bb::AutoreleasePool::getInstance()->clear();

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("HomeBuild", BM_HomeBuild)->Unit(benchmark::kMillisecond);
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("figure cold_start_ms %.1f ms\n", cold.game);
    std::printf("figure empty_window_start_ms %.1f ms\n", cold.emptyWindow);
    if (cold.game > 0 && cold.emptyWindow > 0)
        std::printf("figure cold_start_over_empty_window %.2f ratio\n", cold.game / cold.emptyWindow);
    std::printf("figure home_build_ms %.3f ms\n", reporter.of("HomeBuild"));
    return 0;
}
