// Hostile sprite-sheet plists: their "frames" read against a 64 x 64 sheet, and every frame
// they gave made into a sprite, as a scene does with the names it asks for.
#include <cstdint>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/ValueMapReads.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Plist.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        bb::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    static const std::vector<uint8_t> pixels(64 * 64 * 4, 0xff);
    bb::Texture2D* sheet = bb::Texture2D::createWithRGBA(pixels.data(), 64, 64, bb::Texture2D::Alpha::Straight);
    const bb::ValueMap dict = bb::Plist::parseMap(reinterpret_cast<const char*>(data), size, "fuzz.plist");
    bb::SpriteFrameCache* cache = bb::SpriteFrameCache::getInstance();
    if (cache->addSpriteFramesWithDictionary(dict, sheet) > 0) {
        for (const auto& entry : bb::readMap(dict, "frames")) bb::Sprite::createWithSpriteFrameName(entry.first);
    }
    cache->removeSpriteFrames();
    bb::AutoreleasePool::getInstance()->clear();
    return 0;
}
