#include "app/GameLauncher.h"

#include <csignal>

#include <unistd.h>

#include <climits>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/AppDelegate.h"
#include "app/HeadlessRunner.h"
#include "app/PageInspector.h"
#include "app/PlatformServices.h"
#include "app/VideoBackends.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/StopRequest.h"
#include "engine/settings/SettingsStore.h"
#include "engine/video/sdl/SdlView.h"
#if defined(__EMSCRIPTEN__)
#include "engine/video/web/BrowserFrameLoop.h"   // the browser's frame loop; no offscreen runner there
#else
#include "app/reload/LiveReload.h"
#endif
#include "framework/AppConfig.h"

namespace {

// The runtime asset tree sits beside the program (build/Resources next to build/boltbrawl).
std::string defaultAssetRoot() {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "Resources";
    std::string path(exe, static_cast<size_t>(n));
    return path.substr(0, path.find_last_of('/') + 1) + "Resources";
}

bool hasDisplay() {
#if defined(__EMSCRIPTEN__)
    return true;   // the page's canvas
#endif
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;  // the caller picked a driver; let SDL decide
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// How to play without a display, with a script that comes with the game and the doc of them.
const char* const kPlayHeadless =
    "to play without one: boltbrawl --headless --script tests/scripts/home.txt --size 1024x768 "
    "(scripts and screenshots: docs/runner.md)";

// The display the environment names, for the message when it does not answer.
std::string namedDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return std::string(variable) + "=" + value;
    }
    return "";
}

// Paths on the command line are the caller's, relative to the folder it started us in; the
// file utilities would otherwise resolve them against the asset tree.
std::string absolutePath(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).string();
}

}  // namespace

GameLauncher::GameLauncher(CommandLine commandLine) : m_line(std::move(commandLine)) {
    m_line.dataDir = absolutePath(m_line.dataDir);
    m_line.configPath = absolutePath(m_line.configPath);
    m_line.assetRoot = absolutePath(m_line.assetRoot);
    m_line.recordPath = absolutePath(m_line.recordPath);
}

// A run that ends before it played (no window) does not leave the store opening into the exit.
GameLauncher::~GameLauncher() { bb::SettingsStore::getInstance()->waitForOpening(); }

int GameLauncher::run() {
    // SDL's own handlers only queue a quit event, which a headless run never reads; installed
    // before SDL starts, they are left in place by it.
    if (m_line.headless) bb::StopRequest::installSignalHandlers();
    // A write past the file-size limit (ulimit -f) then fails with EFBIG, as on a full disk,
    // and takes the same paths (the store keeps its values, a screenshot line fails); the
    // default SIGXFSZ would end the game at once.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string error;
    if (!loadScript()) return 2;
    if (!configureFiles(error)) {
        std::fprintf(stderr, "boltbrawl: %s\n", error.c_str());
        return 2;
    }
    if (m_line.watch && !startWatching(error)) {
        std::fprintf(stderr, "boltbrawl: --watch: %s\n", error.c_str());
        return 2;
    }
    if (!m_line.headless && !hasDisplay()) {
        std::fprintf(stderr, "boltbrawl: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); %s\n",
                     kPlayHeadless);
        return 1;
    }
    if (!openRecording()) return 2;
    configureServices();
    // Read first by the home screen once the window is made; opened meanwhile.
    bb::SettingsStore::getInstance()->openAhead();
    configureSeedClock();
    m_app = std::make_unique<AppDelegate>(
        [this](const std::string& title, int w, int h, float, const SurfaceAttributes& surface) {
            return createWindow(title, w, h, surface);
        });
    bb::VideoBackends::installMedia();   // the picture decoder, for the worker
    AppDelegate::prepareFirstScreen(m_line.hasFrameSize() ? bb::Size(static_cast<float>(m_line.frameWidth),
                                                                      static_cast<float>(m_line.frameHeight))
                                                          : AppDelegate::windowFrame());
    if (!makeInitialView(error)) {
        if (!m_line.headless) return windowFailed();
        std::fprintf(stderr, "boltbrawl: %s\n", error.c_str());
        return 1;
    }
    if (!m_app->applicationDidFinishLaunching()) {
        shutdown();
        if (!m_line.headless) return windowFailed();
        std::fprintf(stderr, "boltbrawl: the offscreen view could not be made\n");
        return 1;
    }
    if (m_recorder) m_recorder->attach(bb::Director::getInstance());
    const int code = m_line.headless ? runHeadless() : runWindow();
    shutdown();
    return code;
}

// No window: most often the display the environment names does not answer (an X server
// that is not running, a forwarded display that has gone). Said with the display's name, and
// exit code 2 like every other start-up failure the caller can mend.
int GameLauncher::windowFailed() {
    const std::string display = namedDisplay();
    if (display.empty()) {
        std::fprintf(stderr, "boltbrawl: the window could not be opened; %s\n", kPlayHeadless);
        return 1;
    }
    std::fprintf(stderr, "boltbrawl: cannot open a window on %s (no display answers there); %s\n", display.c_str(),
                 kPlayHeadless);
    return 2;
}

bool GameLauncher::configureFiles(std::string& error) {
    bb::FileUtils* files = bb::FileUtils::getInstance();
    const std::string root = m_line.assetRoot.empty() ? defaultAssetRoot() : m_line.assetRoot;
    if (!files->isDirectoryExist(root)) {
        error = "asset tree not found at " + root + " (build the game first, or pass --assets DIR)";
        return false;
    }
    files->setResourceRoot(root);
    if (!m_line.dataDir.empty()) {
        if (!files->createDirectory(m_line.dataDir)) {
            error = "cannot create the data directory " + m_line.dataDir;
            return false;
        }
        files->setWritablePath(m_line.dataDir);
    }
    if (!m_line.configPath.empty() && !AppConfig::current().loadFromFile(m_line.configPath)) {
        error = "cannot read the settings file " + m_line.configPath;
        return false;
    }
    return true;
}

// Before anything is played: a recording that cannot be written is said at once. A run
// without --epoch records under the current time, fixed from here on like --epoch.
bool GameLauncher::openRecording() {
    if (m_line.recordPath.empty()) return true;
    if (!m_line.epoch) m_line.epoch = static_cast<long>(std::time(nullptr));
    m_recorder = std::make_unique<TouchRecorder>();
    std::string error;
    if (!m_recorder->open(m_line.recordPath, *m_line.epoch, m_line.frameWidth, m_line.frameHeight, error)) {
        std::fprintf(stderr, "boltbrawl: %s\n", error.c_str());
        m_recorder.reset();
        return false;
    }
    return true;
}

void GameLauncher::configureServices() {
    bb::PlatformServicesOptions services;
    services.headless = m_line.headless;
    services.storePageUrl = AppConfig::current().storePageUrl;
    services.makerPageUrl = AppConfig::current().makerWebUrl;
    services.language = m_line.language;
    bb::PlatformServices::install(services);
}

void GameLauncher::configureSeedClock() {
    if (!m_line.epoch) return;
    // The frames, not the wall, move the fixed clock on: a headless run steps the same frames
    // every time, so every seed (and every random draw after it) is the same every time.
    bb::fixCurrentTime(*m_line.epoch, [] {
        const bb::Director* director = bb::Director::getInstance();
        return static_cast<double>(director->getTotalFrames()) * director->getAnimationInterval();
    });
}

bool GameLauncher::makeInitialView(std::string& error) {
    if (!m_line.hasFrameSize()) return true;  // the application object makes the window
    if (!createWindow(AppDelegate::kWindowTitle, m_line.frameWidth, m_line.frameHeight, m_app->initGLContextAttrs())) {
        error = m_line.headless ? "the offscreen view could not be made" : "the window could not be opened";
        return false;
    }
    return true;
}

bb::View* GameLauncher::createWindow(const std::string& title, int width, int height,
                                     const SurfaceAttributes& surface) {
    std::unique_ptr<bb::SdlView> view;
#if defined(__EMSCRIPTEN__)
    const bool offscreen = false;   // a script in a browser page plays on the page's canvas
#else
    const bool offscreen = m_line.headless;
#endif
    if (offscreen) {
        view = bb::SdlView::createOffscreen(width, height, surface);
    } else {
        view = bb::SdlView::create(title, width, height, surface);
    }
    if (!view) return nullptr;
    bb::VideoBackends::drawThrough(*view);
    m_view = std::move(view);
    return m_view.get();
}

// The sources the build was configured from, rebuilt into the asset tree the game reads, with
// the build's scratch folder beside that tree (build/Resources, build/assets-work).
bool GameLauncher::startWatching(std::string& error) {
#if defined(__EMSCRIPTEN__)
    error = "the browser build does not watch files";
    return false;
#else
    LiveReload::Options options;
    options.sources = BOLTBRAWL_ASSET_SOURCES;
    options.resources = bb::FileUtils::getInstance()->getResourceRoot();
    options.work = std::filesystem::path(options.resources).parent_path().parent_path().string() + "/assets-work";
    m_reload = std::make_unique<LiveReload>(options);
    if (m_reload->start(error)) return true;
    m_reload.reset();
    return false;
#endif
}

int GameLauncher::runWindow() {
    bb::View* view = bb::Director::getInstance()->getView();
#if !defined(__EMSCRIPTEN__)
    if (m_reload) m_reload->attach(bb::Director::getInstance());
#endif
    if (m_recorder) {
        // Every frame the virtual clock's 1/60 s, paced by the wall: the replay's frames.
        m_pacedClock = std::make_unique<bb::PacedClock>();
        bb::Director::getInstance()->setClock(m_pacedClock.get());
    }
    view->setResizeHandler([this](const bb::Size& frame) {
        m_app->applicationScreenSizeChanged(static_cast<int>(frame.width), static_cast<int>(frame.height));
    });
    view->setLifecycleHandler([this](bool foreground) {
        if (foreground) {
            m_app->applicationWillEnterForeground();
        } else {
            m_app->applicationDidEnterBackground();
        }
    });
#if defined(__EMSCRIPTEN__)
    PageInspector::publish();
    bb::BrowserFrameLoop::run();
#else
    bb::Director::getInstance()->mainLoop();
    return 0;
#endif
}

bool GameLauncher::loadScript() {
    if (m_line.scriptPath.empty()) return true;
    // The script is the caller's file, named relative to where the runner was started.
    std::string source, error;
    if (!RunnerScript::readFile(m_line.scriptPath, source, error) || !RunnerScript::parse(source, m_script, error)) {
        std::fprintf(stderr, "boltbrawl: %s: %s\n", m_line.scriptPath.c_str(), error.c_str());
#if defined(__EMSCRIPTEN__)
        std::printf("runner: %s: %s\n", m_line.scriptPath.c_str(), error.c_str());   // what the page's test reads
#endif
        return false;
    }
    return true;
}

int GameLauncher::runHeadless() {
    bb::Director::getInstance()->setDrawEveryFrame(m_line.drawEveryFrame);
    auto* view = static_cast<bb::SdlView*>(m_view.get());
    HeadlessRunner runner(bb::Director::getInstance(),
                          [view](const std::string& path) { return view->saveScreenshot(path); });
    runner.setResizer([this](int width, int height) { m_app->applicationScreenSizeChanged(width, height); });
    if (std::getenv("BOLTBRAWL_MARK_FIRST_FRAME")) {
        runner.setFirstFrameHook([] {
            std::fputs("first-frame\n", stdout);
            std::fflush(stdout);
        });
    }
    std::string error;
    const bool ok = runner.run(m_script, error);
#if defined(__EMSCRIPTEN__)
    // The page's test reads the result from the console.
    std::printf("runner: %s\n", ok ? "ok" : error.c_str());
#endif
    if (!ok) {
        std::fprintf(stderr, "boltbrawl: %s: %s\n", m_line.scriptPath.c_str(), error.c_str());
        return bb::StopRequest::requested() ? bb::StopRequest::exitCode() : 1;
    }
    return 0;
}

void GameLauncher::shutdown() {
    // Scenes hold textures of the view's context: let them go while the context still exists.
    bb::Director* director = bb::Director::getInstance();
    if (m_recorder) m_recorder->finish();
    director->reset();
#if !defined(__EMSCRIPTEN__)
    m_reload.reset();
#endif
    bb::PlatformServices::shutdown();
    bb::releaseCurrentTime();
}
