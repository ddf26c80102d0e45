// Draw throughput: N sprites of one 32 x 32 RGBA texture, alpha-blended, each moving and rotating
// every frame, in a 1024 x 768 window with vsync off. The same run draws the workload twice:
// through our scene graph (Sprite nodes, Renderer, GlRenderDevice) and by hand with raw OpenGL
// ES 2 calls (one streamed vertex buffer, one draw call per frame), so the two are compared on
// the same machine, driver and moment.
//
// Figures: bunnymark_engine_ms_n<N> and bunnymark_raw_ms_n<N> (mean ms per frame: update, draw
// and present, where present waits until the GPU has finished the frame), and sprite_submit_ns
// (CPU cost per sprite per frame of updating, transforming and batching, no device attached).

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/video/sdl/SdlGlWindow.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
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
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kPi = 3.14159265358979f;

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
        return (seed >> 8) / 16777216.0f;
    };
    for (Bunny& b : bunnies) {
        b.x = next() * kWidth;
        b.y = next() * kHeight;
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
    if (b.x < 0) { b.x = 0; b.vx = -b.vx; }
    if (b.x > kWidth) { b.x = kWidth; b.vx = -b.vx; }
    if (b.y < 0) { b.y = 0; b.vy = -b.vy; }
    if (b.y > kHeight) { b.y = kHeight; b.vy = -b.vy; }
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
                for (int sx = 0; sx < 4; ++sx) hits += coverage(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
            uint8_t* p = &rgba[(y * kBunnySize + x) * 4];
            p[0] = 250; p[1] = 240 - y * 2; p[2] = 230; p[3] = static_cast<uint8_t>(hits * 255 / 16);
        }
    }
    return rgba;
}

// ---------------------------------------------------------------------------------------------
// The window both paths draw into.

bb::SdlGlWindow& window() {
    static bb::SdlGlWindow* shared = [] {
        auto* w = new bb::SdlGlWindow();
        if (!w->open("bunnymark", kWidth, kHeight, false)) {
            std::fprintf(stderr, "bunnymark: no OpenGL window\n");
            std::exit(1);
        }
        return w;
    }();
    return *shared;
}

// ---------------------------------------------------------------------------------------------
// Raw OpenGL: what a hand-written loop does. One program, one texture, one streamed buffer,
// 32-bit indices so that every N is a single draw call.

class RawBunnies {
public:
    bool init(int count) {
        const char* vs = "attribute vec2 p; attribute vec2 t; attribute vec4 c; uniform vec4 m;"
                         "varying vec2 vt; varying vec4 vc;"
                         "void main(){ vt=t; vc=c; gl_Position=vec4(p*m.xy+m.zw,0.0,1.0); }";
        const char* fs = "precision mediump float; uniform sampler2D s; varying vec2 vt; varying vec4 vc;"
                         "void main(){ gl_FragColor=texture2D(s,vt)*vc; }";
        program_ = glCreateProgram();
        for (auto [kind, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            GLuint s = glCreateShader(kind);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            glAttachShader(program_, s);
            glDeleteShader(s);
        }
        glBindAttribLocation(program_, 0, "p");
        glBindAttribLocation(program_, 1, "t");
        glBindAttribLocation(program_, 2, "c");
        glLinkProgram(program_);
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        if (!linked) return false;

        std::vector<uint8_t> pixels = bunnyPixels();
        for (size_t i = 0; i < pixels.size(); i += 4)  // premultiply, as the engine does
            for (int k = 0; k < 3; ++k) pixels[i + k] = static_cast<uint8_t>(pixels[i + k] * pixels[i + 3] / 255);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kBunnySize, kBunnySize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

        std::vector<GLuint> indices(count * 6);
        for (int q = 0; q < count; ++q) {
            const GLuint b = q * 4;
            GLuint* o = &indices[q * 6];
            o[0] = b; o[1] = b + 1; o[2] = b + 2; o[3] = b + 2; o[4] = b + 1; o[5] = b + 3;
        }
        glGenBuffers(1, &indexBuffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &vertexBuffer_);
        vertices_.resize(static_cast<size_t>(count) * 4);
        return glGetError() == GL_NO_ERROR;
    }

    ~RawBunnies() {
        glDeleteProgram(program_);
        glDeleteTextures(1, &texture_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
    }

    void frame(std::vector<Bunny>& bunnies) {
        const float half = kBunnySize * 0.5f;
        Vertex* out = vertices_.data();
        for (Bunny& b : bunnies) {
            moveBunny(b, kFrameSeconds);
            const float radians = -b.angle * kPi / 180.f;  // clockwise
            const float cs = std::cos(radians), sn = std::sin(radians);
            const float corners[4][4] = {{-half, -half, 0, 1}, {half, -half, 1, 1}, {-half, half, 0, 0}, {half, half, 1, 0}};
            for (const auto& k : corners) {
                *out++ = Vertex{b.x + k[0] * cs - k[1] * sn, b.y + k[0] * sn + k[1] * cs, k[2], k[3], 0xffffffffu};
            }
        }
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program_);
        glUniform4f(glGetUniformLocation(program_, "m"), 2.f / kWidth, 2.f / kHeight, -1.f, -1.f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(Vertex), vertices_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(bunnies.size() * 6), GL_UNSIGNED_INT, nullptr);
        window().finish();
    }

private:
    struct Vertex {
        float x, y, u, v;
        uint32_t color;
    };
    GLuint program_ = 0, texture_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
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

// Raw and engine frames alternate within one benchmark, each timed on its own, so that a
// change in the machine's load (other builds, the GPU threads of Mesa) hits both alike.
void BM_Bunnymark(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int n = static_cast<int>(state.range(0));
    bb::SdlGlWindow& w = window();
    RawBunnies raw;
    if (!raw.init(n)) {
        state.SkipWithError("raw OpenGL setup failed");
        return;
    }
    bb::Renderer renderer;
    renderer.setDevice(w.device());
    renderer.setFramebufferSize(w.drawableWidth(), w.drawableHeight());
    EngineBunnies engine(n);
    std::vector<Bunny> rawBunnies = makeBunnies(n), engineBunnies = makeBunnies(n);
    auto engineFrame = [&] {
        engine.frame(engineBunnies, renderer);
        w.finish();
    };
    for (int warm = 0; warm < 5; ++warm) {
        raw.frame(rawBunnies);
        engineFrame();
    }
    double rawSeconds = 0, engineSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        raw.frame(rawBunnies);
        const auto t1 = Clock::now();
        engineFrame();
        const auto t2 = Clock::now();
        rawSeconds += std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    state.counters["raw_ms"] = rawSeconds * 1e3 / frames;
    state.counters["engine_ms"] = engineSeconds * 1e3 / frames;
    state.counters["draw_calls"] = renderer.drawCallCount();
}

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

// Keeps the mean time of every run so main() can print the figures.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            realNs[run.benchmark_name()] = run.GetAdjustedRealTime();  // in the run's time unit
            units[run.benchmark_name()] = run.time_unit;
            for (const auto& counter : run.counters) counters[run.benchmark_name() + "#" + counter.first] = counter.second.value;
        }
    }
    std::map<std::string, double> realNs;
    std::map<std::string, benchmark::TimeUnit> units;
    std::map<std::string, double> counters;
};

double toMs(double value, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond: return value / 1e6;
        case benchmark::kMicrosecond: return value / 1e3;
        case benchmark::kMillisecond: return value;
        case benchmark::kSecond: return value * 1e3;
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    const int sizes[] = {1000, 5000, 10000, 20000};
    for (int n : sizes)
        benchmark::RegisterBenchmark("bunnymark", BM_Bunnymark)->Arg(n)->Unit(benchmark::kMillisecond)
            ->UseRealTime()->MinTime(2.0);
    benchmark::RegisterBenchmark("sprite_submit", BM_SpriteSubmit)->Arg(10000)
        ->Unit(benchmark::kMicrosecond)->MinTime(1.0);

    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const char* driver = window().videoDriver();
    std::printf("bunnymark window: SDL video driver '%s' (%s), GL renderer %s\n", driver,
                std::strcmp(driver, "offscreen") == 0 ? "EGL offscreen" : "X11 / Xvfb",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    for (int n : sizes) {
        const std::string name = "bunnymark/" + std::to_string(n) + "/min_time:2.000/real_time";
        for (const char* path : {"raw", "engine"}) {
            auto found = reporter.counters.find(name + "#" + path + "_ms");
            if (found != reporter.counters.end())
                std::printf("figure bunnymark_%s_ms_n%d %.3f ms\n", path, n, found->second);
        }
    }
    const std::string submit = "sprite_submit/10000/min_time:1.000";
    auto found = reporter.realNs.find(submit);
    if (found != reporter.realNs.end())
        std::printf("figure sprite_submit_ns %.2f ns\n", toMs(found->second, reporter.units[submit]) * 1e6 / 10000);
    if (allocationsPerFrame >= 0) std::printf("figure sprite_submit_allocations_per_frame %ld count\n", allocationsPerFrame);
    return 0;
}
