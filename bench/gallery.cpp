// The shooting gallery at its busiest: how long one frame takes.
//
// target_frame_ms: one frame (update and drawing through the offscreen renderer, 1024 x 768)
//   with all six targets up and bobbing, the clouds drifting, and a shot every 20 frames, so
//   that about one and a half pop-ups and bursts are always running; the shot itself (hit
//   test, draw of new targets, pop-up and burst creation) is part of the frame it lands in.
//   The median of five runs of 900 frames: the offscreen drawing shares the machine's cores.
//   The software rasteriser does most of the work on its own threads, so the wall time
//   depends on how busy the machine is.
// target_frame_cpu_ms: the same frame's CPU time on the game's thread (updates, hit tests,
//   building the sprite batches and handing them to the driver).
// target_frame_pixels_over_screen, target_frame_blended_pixels_over_screen: what one such frame
//   makes the rasteriser fill (every quad clipped to the screen; the part drawn blended) over
//   the screen's pixels (HeadlessGame.h).

#include <benchmark/benchmark.h>

#include "HeadlessGame.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "minigame2/MiniGameTwo.h"

namespace {

using MiniGame2::MiniGameTwo;

// Keeps the CPU time of every run next to the real time.
struct CpuTimeKeepingReporter : TimeKeepingReporter {
    std::vector<std::pair<std::string, double>> cpuTimes;
    void ReportRuns(const std::vector<Run>& runs) override {
        TimeKeepingReporter::ReportRuns(runs);
        for (const Run& run : runs) cpuTimes.emplace_back(run.benchmark_name(), run.GetAdjustedCPUTime());
    }
    double cpuOf(const std::string& name) const {
        for (const auto& [n, t] : cpuTimes)
            if (n == name) return t;
        return -1;
    }
};

constexpr int kShotEveryFrames = 20;
constexpr int kFrames = 900;    // 15 s of play, well inside the 61 s round
constexpr int kRuns = 5;

MiniGameTwo* startGallery() {
    bb::Director* director = bb::Director::getInstance();
    bb::Scene* scene = MiniGameTwo::createScene();
    if (!scene) return nullptr;
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    director->stepFrame(1.0f / 60);
    return dynamic_cast<MiniGameTwo*>(scene->getChildren().at(0));
}

void showAllTargets(MiniGameTwo* game) {
    for (int index = 1; index <= 6; ++index) game->createTarget(index);
}

void shootFirstTarget(MiniGameTwo* game) {
    bb::EventDispatcher* touches = bb::Director::getInstance()->getEventDispatcher();
    const bb::Rect rect = MiniGameTwo::hitRectOf(game->getActiveTargets().at(0));
    const bb::Vec2 at = rect.origin + bb::Vec2(rect.size.width * 0.4f, rect.size.height * 0.6f);
    touches->dispatchTouch(bb::TouchPhase::Began, 0, at);
    touches->dispatchTouch(bb::TouchPhase::Ended, 0, at);
    game->reloadBullet(nullptr);
    showAllTargets(game);
}

void BM_TargetFrame(benchmark::State& state) {
    MiniGameTwo* game = startGallery();
    if (!game) {
        state.SkipWithError("the gallery cannot be built");
        return;
    }
    showAllTargets(game);
    bb::Director* director = bb::Director::getInstance();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kShotEveryFrames == 0) shootFirstTarget(game);
        director->stepFrame(1.0f / 60);
    }
    if (game->isGameOver()) state.SkipWithError("the round ended during the measurement");
}

}  // namespace

int main(int argc, char** argv) {
    HeadlessGame game;
    if (!game.start("gallery")) return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("TargetFrame", BM_TargetFrame)->Unit(benchmark::kMillisecond)
        ->Iterations(kFrames)->Repetitions(kRuns)->ReportAggregatesOnly(true);
    CpuTimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const std::string median = "TargetFrame/iterations:" + std::to_string(kFrames) + "/repeats:" + std::to_string(kRuns) + "_median";
    std::printf("figure target_frame_ms %.3f ms\n", reporter.of(median));
    std::printf("figure target_frame_cpu_ms %.3f ms\n", reporter.cpuOf(median));
    printFramePixels("target");
    return 0;
}
