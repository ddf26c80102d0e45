// Engine core costs, with no renderer attached:
//
// - action_update_ns: 10,000 nodes each running repeat-forever(sequence(move, rotate, scale));
//   the action manager's frame divided by the number of running actions.
// - transform_update_us: a tree five levels deep with 10,000 leaves (1 + 10 + 100 + 1,000 +
//   10,000 nodes); after the top node moves, every world transform and every world bounding
//   box is brought up to date.
// - allocations_per_frame: heap allocations per Director frame over 1,000 steady frames of
//   the first workload, counted by the replaced global operator new below.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// None of the four is inlined: inlined into a caller, the optimiser sees a pointer from malloc
// (or from operator new) meet operator delete (or free) and warns -Wmismatched-new-delete,
// though here both sides are malloc and free.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kActionNodes = 10000;
constexpr float kFrame = 1.0f / 60.0f;

double g_actionUpdateNs = 0.0;

// The figures are medians of the timed frames: other work on the machine shows up as
// outliers in a mean.
double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}
double g_transformUpdateUs = 0.0;

bb::Scene* buildActionScene() {
    bb::Director* director = bb::Director::getInstance();
    director->reset();
    bb::Scene* scene = bb::Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < kActionNodes; ++i) {
        bb::Node* node = bb::Node::create();
        node->setContentSize(bb::Size(32, 32));
        node->setPosition(static_cast<float>(i % 100) * 10.0f, static_cast<float>(i / 100) * 7.0f);
        scene->addChild(node);
        node->runAction(bb::RepeatForever::create(bb::Sequence::create(
            bb::MoveBy::create(0.5f, bb::Vec2(20, 0)), bb::RotateBy::create(0.3f, 90),
            bb::ScaleBy::create(0.4f, 1.1f))));
    }
    director->stepFrame(kFrame);   // settle: the pool drains, every action has started
    return scene;
}

void BM_ActionUpdate(benchmark::State& state) {
    buildActionScene();
    bb::ActionManager* actions = bb::Director::getInstance()->getActionManager();
    const double count = static_cast<double>(actions->getNumberOfRunningActions());
    std::vector<double> frameNs;
    frameNs.reserve(1 << 16);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        actions->update(kFrame);
        frameNs.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    g_actionUpdateNs = median(frameNs) / count;
    state.counters["ns_per_action"] = g_actionUpdateNs;
    bb::Director::getInstance()->reset();
}
BENCHMARK(BM_ActionUpdate)->Unit(benchmark::kMicrosecond);

// Five levels: every node but the leaves has ten children.
void buildTree(bb::Node* parent, int level, std::vector<bb::Node*>& all) {
    if (level == 5) return;
    for (int i = 0; i < 10; ++i) {
        bb::Node* child = bb::Node::create();
        child->setContentSize(bb::Size(16, 16));
        child->setAnchorPoint(bb::Vec2::ANCHOR_MIDDLE);
        child->setPosition(static_cast<float>(i) * 3.0f, static_cast<float>(level) * 2.0f);
        child->setRotation(static_cast<float>(i));
        parent->addChild(child);
        all.push_back(child);
        buildTree(child, level + 1, all);
    }
}

void BM_TransformUpdate(benchmark::State& state) {
    bb::Director* director = bb::Director::getInstance();
    director->reset();
    bb::Scene* scene = bb::Scene::create();
    director->runWithScene(scene);
    bb::Node* top = bb::Node::create();
    top->setContentSize(bb::Size(16, 16));
    scene->addChild(top);
    std::vector<bb::Node*> all{top};
    buildTree(top, 1, all);
    director->stepFrame(kFrame);
    std::vector<bb::Rect> boxes(all.size());
    std::vector<double> runUs;
    runUs.reserve(1 << 16);
    float x = 0.0f;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        x += 1.0f;
        top->setPosition(x, 0.0f);
        scene->updateWorldTransforms(bb::AffineTransform::IDENTITY, false);
        for (size_t i = 0; i < all.size(); ++i) {
            const bb::Size& size = all[i]->getContentSize();
            boxes[i] = all[i]->getCachedWorldTransform().applyToRect(bb::Rect(0, 0, size.width, size.height));
        }
        benchmark::DoNotOptimize(boxes.data());
        runUs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    g_transformUpdateUs = median(runUs);
    state.counters["nodes"] = static_cast<double>(all.size());
    director->reset();
}
BENCHMARK(BM_TransformUpdate)->Unit(benchmark::kMicrosecond);

double allocationsPerSteadyFrame() {
    buildActionScene();
    bb::Director* director = bb::Director::getInstance();
    for (int i = 0; i < 60; ++i) director->stepFrame(kFrame);   // warm up: capacities settle
    const int frames = 1000;
    long long before = g_allocations.load();
    for (int i = 0; i < frames; ++i) director->stepFrame(kFrame);
    long long after = g_allocations.load();
    director->reset();
    return static_cast<double>(after - before) / frames;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double allocations = allocationsPerSteadyFrame();
    std::printf("figure action_update_ns %.1f ns\n", g_actionUpdateNs);
    std::printf("figure transform_update_us %.1f us\n", g_transformUpdateUs);
    std::printf("figure allocations_per_frame %.2f count\n", allocations);
    return 0;
}
