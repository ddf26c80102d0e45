// Building a layout that is already loaded once (parsed file cached, textures cached): the
// cost a scene pays each time it is created. Measures the largest layout of the runtime tree
// (most nodes) and prints "figure layout_load_us <mean> us".
#include "engine/core/AutoreleasePool.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Node.h"
#include "app/VideoBackends.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const char* const kSearchPaths[] = {"game", "res", "sound", "equipments", "minigame1", "minigame2", "minigame3"};
std::string g_layout;

size_t countNodes(const bb::LayoutNodeData& n) {
    size_t total = 1;
    for (const auto& c : n.children) total += countNodes(c);
    return total;
}

// The .csb with the most nodes anywhere in the runtime tree.
std::string largestLayout(const std::string& root, size_t& nodes) {
    std::string best;
    nodes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".csb") continue;
        auto doc = bb::LayoutLoader::loadDocument(entry.path().string());
        if (!doc) continue;
        size_t n = countNodes(doc->root);
        if (n > nodes) {
            nodes = n;
            best = entry.path().string();
        }
    }
    return best;
}

void buildOnce() {
    bb::Node* root = bb::LayoutLoader::createNode(g_layout);
    benchmark::DoNotOptimize(root);
    bb::AutoreleasePool::getInstance()->clear();
}

void BM_LayoutCreateNode(benchmark::State& state) {
    for (auto _ : state) buildOnce();
}
BENCHMARK(BM_LayoutCreateNode)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const std::string resources = BOLTBRAWL_BINARY_DIR "/Resources";
    auto* files = bb::FileUtils::getInstance();
    files->setResourceRoot(resources);
    for (const char* p : kSearchPaths) files->addSearchPath(p);
    bb::VideoBackends::installMedia();   // pictures decode as in the game (no window needed)

    size_t nodes = 0;
    g_layout = largestLayout(resources, nodes);
    if (g_layout.empty()) {
        std::fprintf(stderr, "bench_layout: no layout in %s\n", resources.c_str());
        return 1;
    }
    std::printf("largest layout: %s (%zu nodes)\n", g_layout.c_str(), nodes);
    buildOnce();   // warm: the file parsed, sheets and textures loaded

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The figure: mean of many builds, after the warm-up above.
    constexpr int kRuns = 2000;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i) buildOnce();
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kRuns;
    std::printf("figure layout_load_us %.2f us\n", us);
    return 0;
}
