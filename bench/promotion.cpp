// The promotion catalogue as it arrives at start-up: parsing a 100-app catalogue, making its
// entries (each asks whether its two pictures are on the device) and one full turn of the
// rotation that looks for the next ready app.
//
// figure catalogue_parse_us  parseJson of 100 apps (half with downloaded pictures, half with
//                            packaged ones) plus 100 getDiffuseData calls; goal 500 us
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "framework/diffuse/KAVODiffuseData.h"
#include "TimeKeepingReporter.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kApps = 100;
std::string g_dir;
std::string g_catalogue;

// Every server picture is already in the writable folder, so nothing is queued and the
// benchmark never touches the network; the packaged ones come from the built tree.
std::string makeCatalogue() {
    const char* const packaged[] = {"bakery", "rocket", "puddle"};
    std::string json = R"({"studio": "Tinkertop Toys", "apps": [)";
    for (int i = 0; i < kApps; ++i) {
        std::string icon, image;
        if (i % 2 == 0) {
            icon = "icon_" + std::to_string(i) + ".png";
            image = "picture_" + std::to_string(i) + ".png";
            std::ofstream(g_dir + icon) << "png";
            std::ofstream(g_dir + image) << "png";
            icon = "https://promo.tinkertop.invalid/images/" + icon;
            image = "https://promo.tinkertop.invalid/images/" + image;
        } else {
            const std::string app = packaged[i % 3];
            icon = "diffusex/app_" + app + "_icon.png";
            image = "diffusex/app_" + app + "_picture.png";
        }
        if (i) json += ",";
        json += R"({"name": "App number )" + std::to_string(i) + R"(", "icon_url": ")" + icon + R"(", "image_url": ")" +
                image + R"(", "market_url": "https://store.tinkertop.invalid/apps/)" + std::to_string(i) + R"("})";
    }
    return json + "]}";
}

void BM_CatalogueParse(benchmark::State& state) {
    KAVODiffuse* diffuse = KAVODiffuse::getInstance();
    for (auto _ : state) {
        bool parsed = diffuse->parseJson(g_catalogue);
        int ready = 0;
        for (int i = 0; i < kApps; ++i) ready += diffuse->getDiffuseData() != nullptr;
        benchmark::DoNotOptimize(parsed);
        benchmark::DoNotOptimize(ready);
    }
}
BENCHMARK(BM_CatalogueParse)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    TempDir dir("bench");
    if (dir.path().empty()) return 1;
    g_dir = dir.path();
    bb::setLogSink([](const std::string&) {});
    bb::FileUtils* files = bb::FileUtils::getInstance();
    files->setResourceRoot(std::string(BOLTBRAWL_BINARY_DIR) + "/Resources");
    files->setWritablePath(g_dir);
    g_catalogue = makeCatalogue();
    KAVODiffuse* diffuse = KAVODiffuse::getInstance();
    if (!diffuse->parseJson(g_catalogue) || diffuse->getEntries().size() != kApps) {
        std::fprintf(stderr, "bench_promotion: the catalogue did not parse\n");
        return 1;
    }
    for (int i = 0; i < kApps; ++i) {
        if (!diffuse->getEntries()[i]->diffuseDataReady()) {
            std::fprintf(stderr, "bench_promotion: app %d is not ready; are the assets built?\n", i);
            return 1;
        }
    }

    benchmark::Initialize(&argc, argv);
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double parse = reporter.of("BM_CatalogueParse");
    if (parse >= 0) std::printf("figure catalogue_parse_us %.3f us\n", parse);
    return 0;
}
