// Draw throughput: N sprites of one 32 x 32 RGBA texture, alpha-blended, each moving and rotating
// every frame, in a shown 1024 x 768 window with vsync off, drawn the way a game draws a frame:
// poll the events, update, draw, swap. Two paths draw the same picture: our scene graph (Sprite
// nodes, Renderer, GlRenderDevice) and the plainest program there is, a hand-written loop of raw
// OpenGL ES calls whose fragment shader only samples (one streamed vertex buffer, one draw call
// per frame), so the engine is compared with the best a plain program does on the same machine,
// driver and moment.
//
// Each path runs in a process of its own (a child of this one), so neither inherits the other's
// driver state, caches or heap: 20 frames of warm-up, then 200 timed frames. The plain and engine
// children of one N run back to back (which goes first alternates between rounds), and the pair
// is repeated, because the machine's load (other builds, Mesa's rasteriser threads) changes from
// second to second; the figures are the medians of the repeats, and the lines before them show
// the ranges.
//
// Options: --sizes 1000,10000,20000 (the N to run), --display xvfb|offscreen (a virtual X
// display the children swap into, the default, or SDL's offscreen pbuffer).
//
// Figures: bunnymark_engine_ms_n<N> and bunnymark_plain_ms_n<N> (mean wall ms per frame),
// bunnymark_engine_p95_ms_n<N> (95th percentile frame), bunnymark_engine_over_plain_n10000 (median
// ratio of the back-to-back pairs), bunnymark_main_thread_ms_n10000 (CPU time of the engine's main
// thread per frame: what a phone's one busy core would pay) and its ratio over the plain loop's,
// bunnymark_engine_main_thread_spread_n20000 (slowest over fastest repeat), sprite_submit_ns (CPU
// cost per sprite per frame of updating, transforming and batching, no device attached).

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/video/sdl/SdlGlWindow.h"
#include "plain/PlainGl.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

// Every heap allocation of the program, counted so the steady frames can show they make none.
static std::atomic<long> allocations{0};
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

long allocationsPerFrame = -1;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kBunnySize = 32;
// A rotated bunny reaches half its diagonal from its centre; bouncing there keeps it whole.
constexpr float kMargin = kBunnySize * 0.70711f;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kPi = 3.14159265358979f;
constexpr int kWarmUpFrames = 20;
constexpr int kTimedFrames = 200;
constexpr int kRepeats = 3;

// ---------------------------------------------------------------------------------------------
// The workload, shared by both paths so they draw the same picture.

struct Bunny {
    float x, y;      // design units
    float vx, vy;    // units per second
    float angle;     // degrees, clockwise
    float spin;      // degrees per second
};

std::vector<Bunny> makeBunnies(int count) {
    std::vector<Bunny> bunnies(count);
    uint32_t seed = 12345;
    auto next = [&seed]() {  // small LCG: the same bunnies on every run
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (Bunny& b : bunnies) {
        b.x = kMargin + next() * (kWidth - 2 * kMargin);
        b.y = kMargin + next() * (kHeight - 2 * kMargin);
        b.vx = (next() - 0.5f) * 400.f;
        b.vy = (next() - 0.5f) * 400.f;
        b.angle = next() * 360.f;
        b.spin = (next() - 0.5f) * 360.f;
    }
    return bunnies;
}

inline void moveBunny(Bunny& b, float dt) {
    b.x += b.vx * dt;
    b.y += b.vy * dt;
    if (b.x < kMargin) { b.x = kMargin; b.vx = -b.vx; }
    if (b.x > kWidth - kMargin) { b.x = kWidth - kMargin; b.vx = -b.vx; }
    if (b.y < kMargin) { b.y = kMargin; b.vy = -b.vy; }
    if (b.y > kHeight - kMargin) { b.y = kHeight - kMargin; b.vy = -b.vy; }
    b.angle += b.spin * dt;
    if (b.angle >= 360.f) b.angle -= 360.f;
    if (b.angle < 0.f) b.angle += 360.f;
}

// A 32 x 32 round creature with two ears and a soft edge, straight alpha.
std::vector<uint8_t> bunnyPixels() {
    std::vector<uint8_t> rgba(kBunnySize * kBunnySize * 4, 0);
    auto coverage = [](float px, float py) {
        auto inside = [&](float cx, float cy, float rx, float ry) {
            const float dx = (px - cx) / rx, dy = (py - cy) / ry;
            return dx * dx + dy * dy <= 1.f;
        };
        return inside(16, 20, 11, 10) || inside(10, 7, 3.5f, 7) || inside(22, 7, 3.5f, 7);
    };
    for (int y = 0; y < kBunnySize; ++y) {
        for (int x = 0; x < kBunnySize; ++x) {
            int hits = 0;  // 4 x 4 supersampling for the soft edge
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += coverage(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4,
                                     static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4);
            uint8_t* p = &rgba[(y * kBunnySize + x) * 4];
            p[0] = 250; p[1] = static_cast<uint8_t>(240 - y * 2); p[2] = 230; p[3] = static_cast<uint8_t>(hits * 255 / 16);
        }
    }
    return rgba;
}

// ---------------------------------------------------------------------------------------------
// The window a child draws into: shown, so that swapping presents like a game's frame.

bb::SdlGlWindow& window() {
    static bb::SdlGlWindow* shared = [] {
        auto* w = new bb::SdlGlWindow();
        if (!w->open("bunnymark", kWidth, kHeight, true)) {
            std::fprintf(stderr, "bunnymark: no OpenGL window\n");
            std::exit(1);
        }
        return w;
    }();
    return *shared;
}

// ---------------------------------------------------------------------------------------------
// Plain OpenGL: what a hand-written loop does. One program that only samples the texture (no
// colour multiply), one texture, one streamed buffer of 16-byte vertices (float position,
// 16-bit texture coordinates, 8-bit colour, the engine's layout), static 32-bit indices, one
// draw call per frame. On an ES 3 context it gets what the engine's device gets
// there: a vertex array object and a ring of three frames' vertices, appended to through a
// mapping without a sync and orphaned when it wraps, with indices over the whole ring; on
// ES 2 (or BB_GLES=2) the buffer is refilled with glBufferData and the attributes pointed anew.

class PlainBunnies {
public:
    bool init(int count) {
        const char* vs = "attribute vec2 p; attribute vec2 t; uniform vec4 m; varying vec2 vt;"
                         "void main(){ vt=t; gl_Position=vec4(p*m.xy+m.zw,0.0,1.0); }";
        const char* fs = "precision mediump float; uniform sampler2D s; varying vec2 vt;"
                         "void main(){ gl_FragColor=texture2D(s,vt); }";
        const char* const attributes[] = {"p", "t"};
        program_ = linkPlainProgram(vs, fs, attributes, 2);
        if (!program_) return false;
        projection_ = glGetUniformLocation(program_, "m");

        std::vector<uint8_t> pixels = bunnyPixels();
        for (size_t i = 0; i < pixels.size(); i += 4)  // premultiply, as the engine does
            for (int k = 0; k < 3; ++k) pixels[i + k] = static_cast<uint8_t>(pixels[i + k] * pixels[i + 3] / 255);
        texture_ = uploadPlainTexture(kBunnySize, kBunnySize, pixels.data());

        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* forced = std::getenv("BB_GLES");
        es3_ = version && std::strncmp(version, "OpenGL ES 3", 11) == 0 && !(forced && std::strcmp(forced, "2") == 0);
        if (es3_) {
            glGenVertexArrays(1, &vertexArray_);
            glBindVertexArray(vertexArray_);
        }
        const int indexedQuads = es3_ ? count * kRingFrames : count;
        std::vector<GLuint> indices(static_cast<size_t>(indexedQuads) * 6);
        for (int q = 0; q < indexedQuads; ++q) {
            const GLuint b = q * 4;
            GLuint* o = &indices[q * 6];
            o[0] = b; o[1] = b + 1; o[2] = b + 2; o[3] = b + 2; o[4] = b + 1; o[5] = b + 3;
        }
        glGenBuffers(1, &indexBuffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &vertexBuffer_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        if (es3_) pointAttributes();
        vertices_.resize(static_cast<size_t>(count) * 4);
        return glGetError() == GL_NO_ERROR;
    }

    ~PlainBunnies() {
        glDeleteProgram(program_);
        glDeleteTextures(1, &texture_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
        if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    }

    void frame(std::vector<Bunny>& bunnies) {
        const float half = kBunnySize * 0.5f;
        Vertex* out = vertices_.data();
        for (Bunny& b : bunnies) {
            moveBunny(b, kFrameSeconds);
            const float radians = -b.angle * kPi / 180.f;  // clockwise
            const float cs = std::cos(radians), sn = std::sin(radians);
            const float corners[4][2] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
            const uint16_t uvs[4][2] = {{0, 65535}, {65535, 65535}, {0, 0}, {65535, 0}};
            for (int k = 0; k < 4; ++k) {
                const float* c = corners[k];
                *out++ = Vertex{b.x + c[0] * cs - c[1] * sn, b.y + c[0] * sn + c[1] * cs, uvs[k][0], uvs[k][1],
                                0xffffffffu};
            }
        }
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program_);
        glUniform4f(projection_, 2.f / kWidth, 2.f / kHeight, -1.f, -1.f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
        const int count = static_cast<int>(bunnies.size());
        if (es3_) {
            glBindVertexArray(vertexArray_);
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
            if (ringFrame_ == kRingFrames) ringFrame_ = 0;
            if (ringFrame_ == 0) glBufferData(GL_ARRAY_BUFFER, bytes * kRingFrames, nullptr, GL_STREAM_DRAW);
            void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, bytes * ringFrame_, bytes,
                                            GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
            std::memcpy(mapped, vertices_.data(), static_cast<size_t>(bytes));
            glUnmapBuffer(GL_ARRAY_BUFFER);
            const size_t firstQuad = static_cast<size_t>(ringFrame_++) * count;
            glDrawRangeElements(GL_TRIANGLES, static_cast<GLuint>(firstQuad * 4),
                                static_cast<GLuint>((firstQuad + count) * 4 - 1), count * 6, GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(firstQuad * 6 * sizeof(GLuint)));
            return;
        } else {
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
            glBufferData(GL_ARRAY_BUFFER, bytes, vertices_.data(), GL_STREAM_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
            pointAttributes();
        }
        glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT, nullptr);
    }

private:
    static constexpr int kRingFrames = 3;
    struct Vertex {
        float x, y;
        uint16_t u, v;
        uint32_t color;
    };
    void pointAttributes() {
        for (GLuint a = 0; a < 2; ++a) glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(8));
    }
    bool es3_ = false;
    int ringFrame_ = 0;
    GLuint program_ = 0, texture_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, vertexArray_ = 0;
    GLint projection_ = -1;
    std::vector<Vertex> vertices_;
};

// ---------------------------------------------------------------------------------------------
// The engine: one Sprite node per bunny under a root node, drawn by the Renderer.

class EngineBunnies {
public:
    explicit EngineBunnies(int count) {
        std::vector<uint8_t> pixels = bunnyPixels();
        texture_ = bb::Texture2D::createWithRGBA(pixels.data(), kBunnySize, kBunnySize,
                                                 bb::Texture2D::Alpha::Straight);
        texture_->retain();
        root_ = bb::Node::create();
        root_->retain();
        sprites_.reserve(count);
        for (int i = 0; i < count; ++i) {
            bb::Sprite* sprite = bb::Sprite::createWithTexture(texture_);
            root_->addChild(sprite);
            sprites_.push_back(sprite);
        }
        bb::AutoreleasePool::getInstance()->clear();
    }
    ~EngineBunnies() {
        root_->release();
        texture_->release();
    }

    // Moves every sprite and visits the tree into `renderer`; with a device this draws.
    void frame(std::vector<Bunny>& bunnies, bb::Renderer& renderer) {
        for (size_t i = 0; i < bunnies.size(); ++i) {
            Bunny& b = bunnies[i];
            moveBunny(b, kFrameSeconds);
            sprites_[i]->setPosition(b.x, b.y);
            sprites_[i]->setRotation(b.angle);
        }
        renderer.beginFrame(0, 0, kWidth, kHeight);
        root_->visit(renderer, bb::AffineTransform::IDENTITY, false);
        renderer.endFrame();
    }

private:
    bb::Texture2D* texture_ = nullptr;
    bb::Node* root_ = nullptr;
    std::vector<bb::Sprite*> sprites_;
};

// ---------------------------------------------------------------------------------------------
// One child: one path, one N.

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct FrameTimes {
    double meanMs = 0, p95Ms = 0, cpuMs = 0;
    double faults = 0;   // pages the process faulted in per frame: fresh memory the frame touched
};

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Times kTimedFrames frames of `drawFrame` after kWarmUpFrames, each one a whole game frame.
template <typename DrawFrame>
FrameTimes timeFrames(DrawFrame drawFrame) {
    using Clock = std::chrono::steady_clock;
    bb::SdlGlWindow& w = window();
    // Swapping a pbuffer (SDL's offscreen driver) presents nothing, and Mesa then drops a frame
    // that the next clear overwrites, so there each frame is finished instead, on both paths.
    const bool pbuffer = std::strcmp(w.videoDriver(), "offscreen") == 0;
    auto gameFrame = [&] {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        drawFrame();
        w.swap();
        if (pbuffer) w.finish();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) gameFrame();
    std::vector<double> ms(kTimedFrames);
    const long faults0 = minorFaults();
    const double cpu0 = threadCpuSeconds();
    auto previous = Clock::now();
    for (int i = 0; i < kTimedFrames; ++i) {
        gameFrame();
        const auto now = Clock::now();
        ms[i] = std::chrono::duration<double, std::milli>(now - previous).count();
        previous = now;
    }
    FrameTimes times;
    times.cpuMs = (threadCpuSeconds() - cpu0) * 1e3 / kTimedFrames;
    times.faults = static_cast<double>(minorFaults() - faults0) / kTimedFrames;
    for (double m : ms) times.meanMs += m / kTimedFrames;
    std::sort(ms.begin(), ms.end());
    times.p95Ms = ms[static_cast<size_t>(kTimedFrames * 0.95)];
    return times;
}

int runChild(const std::string& path, int n) {
    // SDL would turn SIGINT and SIGTERM into a quit event that this loop never reads, so a
    // child told to stop ran on to its end; with the default handlers it ends at once.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    bb::SdlGlWindow& w = window();
    std::vector<Bunny> bunnies = makeBunnies(n);
    FrameTimes times;
    if (path == "plain") {
        PlainBunnies plain;
        if (!plain.init(n)) {
            std::fprintf(stderr, "bunnymark: plain OpenGL setup failed\n");
            return 1;
        }
        times = timeFrames([&] { plain.frame(bunnies); });
    } else {
        bb::Renderer renderer;
        renderer.setDevice(w.device());
        renderer.setFramebufferSize(w.drawableWidth(), w.drawableHeight());
        EngineBunnies engine(n);
        times = timeFrames([&] { engine.frame(bunnies, renderer); });
        if (renderer.drawCallCount() != 1) std::fprintf(stderr, "bunnymark: %d draw calls\n", renderer.drawCallCount());
    }
    std::printf("bunnymark_child %s %d %.4f %.4f %.4f %.1f %s|%s\n", path.c_str(), n, times.meanMs, times.p95Ms,
                times.cpuMs, times.faults, w.videoDriver(), reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return 0;
}

// The processes this one started and has not yet waited for: a bench stopped by a signal
// (Ctrl-C, a timeout's SIGTERM) takes them down with it instead of leaving a display server
// or a drawing child behind. Each is also told by the kernel when this process dies without
// a chance to say so (SIGKILL), through PR_SET_PDEATHSIG.
volatile pid_t xvfbServer = -1;
volatile pid_t drawingChild = -1;

void stopStartedProcesses(int received) {
    if (drawingChild > 0) kill(drawingChild, SIGKILL);
    if (xvfbServer > 0) kill(xvfbServer, SIGTERM);
    ::signal(received, SIG_DFL);
    raise(received);
}

void stopStartedProcessesOnSignals() {
    for (int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, stopStartedProcesses);
}

// In a freshly forked child: dies with its parent, also when the parent died before this call.
void dieWithParent(pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
}

// A virtual X display for the children, so that they swap a real window as a game does; the
// display number, or -1 (the children then use SDL's offscreen driver) when Xvfb does not start.
int startXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t parent = getpid();
    const pid_t server = fork();
    if (server == 0) {
        dieWithParent(parent);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    xvfbServer = server;
    close(fds[1]);
    char text[16] = {0};
    const ssize_t got = server > 0 ? read(fds[0], text, sizeof text - 1) : -1;
    close(fds[0]);
    return got > 0 ? std::atoi(text) : -1;
}

void stopXvfb() {
    const pid_t server = xvfbServer;
    if (server <= 0) return;
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    xvfbServer = -1;
}

// Runs this program as a child for one path and N; false when it fails.
bool runInChild(const std::string& path, int n, FrameTimes& times, std::string& context) {
    char self[4096] = {0};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t parent = getpid();
    const std::string count = std::to_string(n);
    const pid_t child = fork();
    if (child == 0) {
        dieWithParent(parent);
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        execl(self, self, "--bunnymark-child", path.c_str(), count.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        return false;
    }
    drawingChild = child;
    FILE* out = fdopen(fds[0], "r");
    char line[1024];
    bool found = false;
    while (out && std::fgets(line, sizeof line, out)) {
        char childPath[16], ctx[512];
        int childN = 0;
        if (std::sscanf(line, "bunnymark_child %15s %d %lf %lf %lf %lf %511[^\n]", childPath, &childN, &times.meanMs,
                        &times.p95Ms, &times.cpuMs, &times.faults, ctx) == 7) {
            found = true;
            context = ctx;
        }
    }
    if (out) std::fclose(out); else close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    drawingChild = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && found;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Options {
    std::vector<int> sizes{1000, 10000, 20000};
    bool xvfb = true;
};

// Takes --sizes and --display out of argv (the rest is Google Benchmark's); false on a bad one.
bool readOptions(int& argc, char** argv, Options& options) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--sizes" || arg == "--display") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--display") {
                if (value != "xvfb" && value != "offscreen") return false;
                options.xvfb = value == "xvfb";
                continue;
            }
            options.sizes.clear();
            std::stringstream list(value);
            for (std::string item; std::getline(list, item, ',');) {
                const int n = std::atoi(item.c_str());
                if (n <= 0) return false;
                options.sizes.push_back(n);
            }
            if (options.sizes.empty()) return false;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    return true;
}

void chooseDisplay(bool xvfb) {
    const int display = xvfb ? startXvfb() : -1;
    if (display >= 0) {
        setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        return;
    }
    if (xvfb) std::fprintf(stderr, "bunnymark: no Xvfb; the children draw to SDL's offscreen surface\n");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

std::string range(std::vector<double> v, const char* format) {
    std::sort(v.begin(), v.end());
    char text[64];
    std::snprintf(text, sizeof text, format, v.front(), v.back());
    return text;
}

// The plain and engine children of every N, back to back, kRepeats times; prints the figures.
void runBunnymarks(const Options& options) {
    stopStartedProcessesOnSignals();
    chooseDisplay(options.xvfb);
    std::string context;
    for (int n : options.sizes) {
        std::map<std::string, std::vector<FrameTimes>> runs;
        std::vector<double> ratios;
        for (int repeat = 0; repeat < kRepeats; ++repeat) {
            FrameTimes plain, engine;
            // A line per pair of children: the whole mark takes minutes and prints nothing else.
            std::fprintf(stderr, "bunnymark: N = %d, round %d of %d\n", n, repeat + 1, kRepeats);
            // The pair's order alternates from round to round, so whatever a child leaves behind
            // for the next one (the display server's state, the caches, the processor's clock)
            // does not always fall on the same path.
            const bool plainFirst = repeat % 2 == 0;
            FrameTimes& first = plainFirst ? plain : engine;
            FrameTimes& second = plainFirst ? engine : plain;
            if (!runInChild(plainFirst ? "plain" : "engine", n, first, context) ||
                !runInChild(plainFirst ? "engine" : "plain", n, second, context)) {
                std::fprintf(stderr, "bunnymark: a child run failed at N = %d\n", n);
                continue;
            }
            runs["plain"].push_back(plain);
            runs["engine"].push_back(engine);
            ratios.push_back(engine.meanMs / plain.meanMs);
        }
        if (ratios.empty()) continue;
        auto column = [&](const char* path, double FrameTimes::*field) {
            std::vector<double> values;
            for (const FrameTimes& t : runs[path]) values.push_back(t.*field);
            return values;
        };
        for (const char* path : {"plain", "engine"}) {
            std::printf("bunnymark N=%d %-6s mean %s, p95 %s, main thread %s, page faults per frame %s\n", n, path,
                        range(column(path, &FrameTimes::meanMs), "%.2f-%.2f ms").c_str(),
                        range(column(path, &FrameTimes::p95Ms), "%.2f-%.2f ms").c_str(),
                        range(column(path, &FrameTimes::cpuMs), "%.2f-%.2f ms").c_str(),
                        range(column(path, &FrameTimes::faults), "%.0f-%.0f").c_str());
        }
        std::printf("bunnymark N=%d engine / plain per pair: ", n);
        for (double r : ratios) std::printf("%.3f ", r);
        std::printf("\n");
        const std::vector<double> engineCpu = column("engine", &FrameTimes::cpuMs);
        std::printf("figure bunnymark_plain_ms_n%d %.3f ms\n", n, median(column("plain", &FrameTimes::meanMs)));
        std::printf("figure bunnymark_engine_ms_n%d %.3f ms\n", n, median(column("engine", &FrameTimes::meanMs)));
        std::printf("figure bunnymark_engine_p95_ms_n%d %.3f ms\n", n, median(column("engine", &FrameTimes::p95Ms)));
        if (n == 10000) {
            const double plainCpu = median(column("plain", &FrameTimes::cpuMs));
            std::printf("figure bunnymark_engine_over_plain_n10000 %.3f ratio\n", median(ratios));
            std::printf("figure bunnymark_main_thread_ms_n10000 %.3f ms\n", median(engineCpu));
            std::printf("figure bunnymark_plain_main_thread_ms_n10000 %.3f ms\n", plainCpu);
            std::printf("figure bunnymark_main_thread_over_plain_n10000 %.3f ratio\n", median(engineCpu) / plainCpu);
        }
        if (n == 20000) {
            const auto [fastest, slowest] = std::minmax_element(engineCpu.begin(), engineCpu.end());
            std::printf("figure bunnymark_engine_main_thread_spread_n20000 %.3f ratio\n", *slowest / *fastest);
        }
    }
    std::printf("bunnymark context: %s\n", context.c_str());
    stopXvfb();
}

// ---------------------------------------------------------------------------------------------
// The CPU side alone, in this process: no window, no device.

void BM_SpriteSubmit(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bb::Renderer renderer;  // no device: update, transforms and batching only
    EngineBunnies engine(n);
    std::vector<Bunny> bunnies = makeBunnies(n);
    for (int warm = 0; warm < 5; ++warm) engine.frame(bunnies, renderer);
    const long before = allocations.load();
    for (auto _ : state) engine.frame(bunnies, renderer);
    allocationsPerFrame = (allocations.load() - before) / static_cast<long>(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
}

struct SubmitReporter : benchmark::ConsoleReporter {
    double nsPerSprite = -1;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The quickest repetition: the machine's load only ever adds time.
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration) continue;
            const double ns = run.GetAdjustedCPUTime() * 1e3 / 10000;  // microseconds per frame
            if (nsPerSprite < 0 || ns < nsPerSprite) nsPerSprite = ns;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--bunnymark-child") == 0) return runChild(argv[2], std::atoi(argv[3]));

    Options options;
    if (!readOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: bench_bunnymark [--sizes N,N,...] [--display xvfb|offscreen] [benchmark flags]\n");
        return 2;
    }
    benchmark::RegisterBenchmark("sprite_submit", BM_SpriteSubmit)->Arg(10000)->Unit(benchmark::kMicrosecond)
        ->MinTime(1.0)->Repetitions(3)->ReportAggregatesOnly(false);
    benchmark::Initialize(&argc, argv);
    SubmitReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    runBunnymarks(options);
    if (reporter.nsPerSprite >= 0) std::printf("figure sprite_submit_ns %.2f ns\n", reporter.nsPerSprite);
    if (allocationsPerFrame >= 0) std::printf("figure sprite_submit_allocations_per_frame %ld count\n", allocationsPerFrame);
    return 0;
}
