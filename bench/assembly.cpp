// Building a model: how long the screens of an assembly take to make and to draw.
//
// assemble_scene_build_ms: AssembleScene::createScene for the dinosaur, caches warm (model
//   file read and checked each time, layouts and sheets cached).
// assemble_step_build_ms: one step layer (the dinosaur's last step: the whole model as marks
//   and parts, 8 sprites) built from its layout, caches warm.
// assemble_step_frame_ms: one frame of that step on screen (update and drawing through the
//   offscreen renderer).

#include <benchmark/benchmark.h>

#include "HeadlessGame.h"
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/PlatformServices.h"
#include "assemble/AssembleLayer.h"
#include "assemble/AssembleScene.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/video/sdl/SdlView.h"

namespace {

namespace fs = std::filesystem;

void BM_AssembleSceneBuild(benchmark::State& state) {
    for (auto _ : state) {
        bb::Scene* scene = AssembleScene::createScene("equipments/sjl.xml");
        benchmark::DoNotOptimize(scene);
        bb::AutoreleasePool::getInstance()->clear();
    }
}

void BM_AssembleStepBuild(benchmark::State& state) {
    for (auto _ : state) {
        AssembleLayer* layer = AssembleLayer::create("sjl_step3.csb", nullptr);
        benchmark::DoNotOptimize(layer);
        bb::AutoreleasePool::getInstance()->clear();
    }
}

void BM_AssembleStepFrame(benchmark::State& state) {
    bb::Director* director = bb::Director::getInstance();
    bb::Scene* scene = bb::Scene::create();
    scene->addChild(AssembleLayer::create("sjl_step3.csb", nullptr));
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    for (int i = 0; i < 60; ++i) director->stepFrame(1.0f / 60);   // past the entrance
    for (auto _ : state) director->stepFrame(1.0f / 60);
}

}  // namespace

int main(int argc, char** argv) {
    HeadlessGame game;
    if (!game.start("assembly")) return 1;
    AssembleScene::createScene("equipments/sjl.xml");   // warm every cache once
    AssembleLayer::create("sjl_step3.csb", nullptr);
    bb::AutoreleasePool::getInstance()->clear();

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("AssembleSceneBuild", BM_AssembleSceneBuild)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AssembleStepBuild", BM_AssembleStepBuild)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AssembleStepFrame", BM_AssembleStepFrame)->Unit(benchmark::kMillisecond);
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("figure assemble_scene_build_ms %.3f ms\n", reporter.of("AssembleSceneBuild"));
    std::printf("figure assemble_step_build_ms %.3f ms\n", reporter.of("AssembleStepBuild"));
    std::printf("figure assemble_step_frame_ms %.3f ms\n", reporter.of("AssembleStepFrame"));
    return 0;
}
