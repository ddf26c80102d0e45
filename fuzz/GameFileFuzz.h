#pragma once
// What the fuzz targets that play a mini-game from a hostile file share: the Director on a
// virtual clock without a screen (the test driver), the scratch folder as the only resource
// root, and a game that is entered, played for a while with a finger down and left again.
#include <cstdint>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"
#include "fuzz/FuzzScratch.h"

namespace fuzz {

inline bb::TestDriver& gameDriver(const char* target) {
    static bb::TestDriver* driver = [target] {
        bb::FileUtils::getInstance()->setResourceRoot(scratchFolder(target));
        bb::FileUtils::getInstance()->setWritablePath(scratchFolder(target));
        return new bb::TestDriver();   // kept for the process: the Director outlives every input
    }();
    return *driver;
}

// Plays `scene` (null: the game refused its file) for `frames` frames, touching the middle of
// the screen now and then, then replaces it with an empty scene so that it is torn down.
inline void playAndLeave(bb::TestDriver& driver, bb::Scene* scene, int frames) {
    if (scene) {
        driver.runScene(scene);
        for (int frame = 0; frame < frames; ++frame) {
            if (frame % 20 == 5) driver.touchBegan(bb::Vec2(512, 200));
            if (frame % 20 == 15) driver.touchEnded(bb::Vec2(512, 200));
            driver.stepFrames(1);
        }
    }
    driver.runScene(bb::Scene::create());
    driver.stepFrames(1);
    bb::AutoreleasePool::getInstance()->clear();
}

}  // namespace fuzz
