// The game's memory, as whole-process peaks (the most resident memory a process ever had), all
// measured in one run so that they share the machine's libraries and driver:
//  - the floor: this program as a child drawing one sprite for a few frames on our headless
//    view, which is what the OpenGL driver, SDL and the C++ runtime cost before any game;
//  - the home screen: the release game, headless, from a fresh install until its home screen has
//    been up for three seconds and the start-up catalogue request has its answer;
//  - after building all models: the same playing tests/scripts/build_all_models.txt.
//
// Figures: floor_rss_mb, home_rss_mb, after_models_rss_mb, and the game's own share,
// home_rss_over_floor_mb and after_models_rss_over_floor_mb.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "app/VideoBackends.h"
#include "engine/video/sdl/SdlView.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The child: one sprite, five frames, on a 1024 x 768 offscreen view, as the game has. The
// picture's sides are not powers of two, like every picture of the game: the software driver
// compiles a shader of its own for such textures, a cost of the driver and not of the game.
int drawOneSprite() {
    auto view = bb::SdlView::createOffscreen(1024, 768);
    if (!view) return 1;
    bb::VideoBackends::drawThrough(*view);
    bb::Director* director = bb::Director::getInstance();
    std::vector<uint8_t> rgba(100 * 60 * 4, 200);
    bb::Scene* scene = bb::Scene::create();
    bb::Sprite* sprite =
        bb::Sprite::createWithTexture(bb::Texture2D::createWithRGBA(rgba.data(), 100, 60, bb::Texture2D::Alpha::Straight));
    sprite->setPosition(512, 384);
    scene->addChild(sprite);
    director->runWithScene(scene);
    for (int i = 0; i < 5; ++i) director->stepFrame(1.0f / 60);
    director->reset();
    bb::AutoreleasePool::getInstance()->clear();
    return 0;
}

// Runs `argv` in `workDir` with its output discarded; its peak resident memory in MB, or -1.
double peakMegabytes(const std::vector<std::string>& argv, const fs::path& workDir) {
    fs::create_directories(workDir);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (chdir(workDir.c_str()) != 0) _exit(126);
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "memory: %s failed (status %d)\n", argv[0].c_str(), status);
        return -1;
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string self() {
    char path[4096] = {0};
    return readlink("/proc/self/exe", path, sizeof path - 1) > 0 ? path : "";
}

double playScript(const fs::path& work, const fs::path& script) {
    const std::string game = std::string(BOLTBRAWL_BINARY_DIR) + "/boltbrawl";
    const fs::path out = work / script.stem();
    fs::create_directories(out / "data");
    return peakMegabytes({game, "--headless", "--size", "1024x768", "--data-dir", (out / "data").string(), "--script",
                          script.string()},
                         out);
}

fs::path homeScript(const fs::path& work) {
    const fs::path script = work / "home_screen.txt";
    fs::create_directories(work);
    if (std::FILE* f = std::fopen(script.c_str(), "w")) {
        // Three seconds on a device are long enough for the start-up catalogue request to have its
        // answer, and libcurl is loaded then; the runner's virtual seconds are not, on their own.
        std::fputs("wait 3\nwait-network 20\nquit\n", f);
        std::fclose(f);
    }
    return script;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--draw-one-sprite") == 0) return drawOneSprite();

    const TempDir tmp("bench-memory");
    const fs::path work = tmp.path();
    const double floor = peakMegabytes({self(), "--draw-one-sprite"}, work / "floor");
    const double home = playScript(work, homeScript(work));
    const double models =
        playScript(work, fs::path(BOLTBRAWL_SOURCE_DIR) / "tests" / "scripts" / "build_all_models.txt");
    if (floor < 0 || home < 0 || models < 0) return 1;
    std::printf("figure floor_rss_mb %.1f MB\n", floor);
    std::printf("figure home_rss_mb %.1f MB\n", home);
    std::printf("figure after_models_rss_mb %.1f MB\n", models);
    std::printf("figure home_rss_over_floor_mb %.1f MB\n", home - floor);
    std::printf("figure after_models_rss_over_floor_mb %.1f MB\n", models - floor);
    return 0;
}
