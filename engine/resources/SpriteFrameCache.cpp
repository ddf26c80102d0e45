#include "engine/resources/SpriteFrameCache.h"

#include "engine/core/Log.h"
#include "engine/core/ValueMapReads.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/SpriteFrame.h"

#include <cstdio>
#include <iterator>

namespace bb {
namespace {

SpriteFrameCache* instance = nullptr;

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a trimmed frame's kept part lies in its original picture: "sourceColorRect" =
// "{{x,y},{w,h}}" (pixels, top-left origin) and "sourceSize" = "{w,h}". A frame without
// both keys is its whole picture.
struct Trim {
    int x = 0, y = 0, w = 0, h = 0;
    int sourceW = 0, sourceH = 0;
};

// Whole text only: "{{1,2},{3,4}}x" is no rectangle.
bool readTrim(const ValueMap& frame, Trim& trim) {
    const std::string rect = readString(frame, "sourceColorRect"), size = readString(frame, "sourceSize");
    int used = -1, usedSize = -1;
    std::sscanf(rect.c_str(), " {{%d ,%d },{%d ,%d }}%n", &trim.x, &trim.y, &trim.w, &trim.h, &used);
    std::sscanf(size.c_str(), " {%d ,%d }%n", &trim.sourceW, &trim.sourceH, &usedSize);
    return used == static_cast<int>(rect.size()) && usedSize == static_cast<int>(size.size());
}

// A trim must keep exactly the frame's rectangle, inside the original picture.
bool trimFits(const Trim& trim, int w, int h) {
    return trim.w == w && trim.h == h && trim.x >= 0 && trim.y >= 0 && trim.sourceW >= w && trim.sourceH >= h &&
           trim.x <= trim.sourceW - w && trim.y <= trim.sourceH - h;
}

constexpr size_t kMostBands = 6;      // what the sheet packer writes at most
constexpr size_t kMostInsides = 3;
constexpr size_t kMostFurtherInsides = 1;

// "{{x,y},{w,h}},..." in the frame (pixels, top-left origin): at most `most` rectangles inside
// the w x h frame, moved to the frame's place (frameX, frameY) in the sheet; with `topToBottom`
// each starts below the one before it. Whole text only.
bool readRects(const std::string& text, int w, int h, int frameX, int frameY, size_t most, bool topToBottom,
               std::vector<Rect>& rects) {
    size_t at = 0;
    int below = 0;   // the first row the next rectangle may start at
    while (at < text.size() && rects.size() < most) {
        if (!rects.empty() && text[at++] != ',') return false;
        int x = 0, y = 0, rw = 0, rh = 0, used = -1;
        std::sscanf(text.c_str() + at, "{{%d,%d},{%d,%d}}%n", &x, &y, &rw, &rh, &used);
        if (used < 0 || x < 0 || y < below || rw <= 0 || rh <= 0 || x > w - rw || y > h - rh) return false;
        rects.emplace_back(static_cast<float>(frameX + x), static_cast<float>(frameY + y), static_cast<float>(rw),
                           static_cast<float>(rh));
        if (topToBottom) below = y + rh;
        at += static_cast<size_t>(used);
    }
    return at == text.size() && !rects.empty();
}

constexpr size_t kMostOutlineCorners = 8;

// Whether corners a, b, c turn left as the picture is seen (y down in the sheet): a strictly
// convex outline listed counter-clockwise turns left at every corner.
bool turnsLeft(const Vec2& a, const Vec2& b, const Vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0;
}

// "{x,y},{x,y},..." in the frame (texels, top-left origin): 3 to kMostOutlineCorners corners of a
// strictly convex polygon inside the w x h frame, counter-clockwise as seen, moved to the frame's
// place (frameX, frameY) in the sheet. Whole text only.
bool readOutline(const std::string& text, int w, int h, int frameX, int frameY, std::vector<Vec2>& corners) {
    size_t at = 0;
    while (at < text.size()) {
        if (corners.size() == kMostOutlineCorners || (!corners.empty() && text[at++] != ',')) return false;
        float x = 0, y = 0;
        int used = -1;
        std::sscanf(text.c_str() + at, "{%f,%f}%n", &x, &y, &used);
        // Written as "!(inside)" so that a NaN is refused too.
        if (used < 0 || !(x >= 0 && y >= 0 && x <= static_cast<float>(w) && y <= static_cast<float>(h))) return false;
        corners.emplace_back(x, y);
        at += static_cast<size_t>(used);
    }
    const size_t n = corners.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        if (!turnsLeft(corners[i], corners[(i + 1) % n], corners[(i + 2) % n])) return false;
    for (Vec2& corner : corners) corner += Vec2(static_cast<float>(frameX), static_cast<float>(frameY));
    return true;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!instance) instance = new SpriteFrameCache();
    return instance;
}

void SpriteFrameCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plist);
    if (path.empty()) {
        log("SpriteFrameCache: sheet not found: '%s'", plist.c_str());
        return false;
    }
    if (framesOfSheet_.count(path)) return true;  // loaded once
    const ValueMap sheet = files->getValueMapFromFile(path);
    const std::string textureName = readString(sheet, "texture");
    if (textureName.empty()) {
        log("SpriteFrameCache: sheet %s names no texture", path.c_str());
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(folderOf(path) + textureName);
    if (!texture) return false;

    std::vector<std::string>& names = framesOfSheet_[path];
    for (const auto& entry : readMap(sheet, "frames")) names.push_back(entry.first);
    const int added = addSpriteFramesWithDictionary(sheet, texture);
    if (added == 0) {
        framesOfSheet_.erase(path);
        return false;
    }
    return true;
}

void SpriteFrameCache::prefetchSheet(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plist);
    if (path.empty()) return;   // addSpriteFramesWithFile says so when the sheet is asked for
    const std::string textureName = readString(files->getValueMapFromFile(path), "texture");
    if (!textureName.empty()) TextureCache::getInstance()->prefetch(folderOf(path) + textureName);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return framesOfSheet_.count(FileUtils::getInstance()->fullPathForFilename(plist)) > 0;
}

int SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture) {
    if (!texture) return 0;
    const ValueMap& frames = readMap(sheet, "frames");
    if (frames.empty()) {
        log("SpriteFrameCache: sheet has no 'frames' dictionary");
        return 0;
    }
    const int sheetW = texture->getPixelsWide(), sheetH = texture->getPixelsHigh();
    int added = 0;
    for (const auto& entry : frames) {
        if (entry.second.getType() != Value::Type::Map) {
            log("SpriteFrameCache: frame '%s' is not a dictionary", entry.first.c_str());
            continue;
        }
        const ValueMap& f = entry.second.asValueMap();
        if (!hasValue(f, "x") || !hasValue(f, "y") || !hasValue(f, "w") || !hasValue(f, "h")) {
            log("SpriteFrameCache: frame '%s' lacks one of x, y, w, h", entry.first.c_str());
            continue;
        }
        const int x = readInt(f, "x"), y = readInt(f, "y"), w = readInt(f, "w"), h = readInt(f, "h");
        // Compared as differences: x + w would overflow for coordinates near the int limit.
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > sheetW - w || y > sheetH - h) {
            log("SpriteFrameCache: frame '%s' (%d, %d, %d, %d) is not inside the %dx%d sheet",
                entry.first.c_str(), x, y, w, h, sheetW, sheetH);
            continue;
        }
        Trim trim{0, 0, w, h, w, h};
        if ((hasValue(f, "sourceColorRect") || hasValue(f, "sourceSize")) && (!readTrim(f, trim) || !trimFits(trim, w, h))) {
            log("SpriteFrameCache: frame '%s' has a sourceColorRect or sourceSize that does not fit its %dx%d",
                entry.first.c_str(), w, h);
            continue;
        }
        const Rect rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
        const Vec2 offset(static_cast<float>(trim.x), static_cast<float>(trim.y));
        const Size original(static_cast<float>(trim.sourceW), static_cast<float>(trim.sourceH));
        SpriteFrame* frame = SpriteFrame::createTrimmed(texture, rect, offset, original);
        std::vector<Rect> bands, insides, further;
        if (hasValue(f, "bands") && !readRects(readString(f, "bands"), w, h, x, y, kMostBands, true, bands)) {
            // The frame's whole rectangle still draws the picture right, only with more pixels.
            log("SpriteFrameCache: frame '%s' has bands that do not fit its %dx%d; drawn whole",
                entry.first.c_str(), w, h);
            bands.clear();
        }
        if (hasValue(f, "opaque") && !readRects(readString(f, "opaque"), w, h, x, y, kMostInsides, false, insides)) {
            // Without them the frame draws the same; only what is under it is filled too.
            log("SpriteFrameCache: frame '%s' has opaque insides that do not fit its %dx%d; none kept",
                entry.first.c_str(), w, h);
            insides.clear();
        }
        if (insides.empty() || (hasValue(f, "opaqueMore") && !readRects(readString(f, "opaqueMore"), w, h, x, y,
                                                                        kMostFurtherInsides, false, further)))
            further.clear();
        std::vector<Vec2> outline;
        if (hasValue(f, "outline") && !readOutline(readString(f, "outline"), w, h, x, y, outline)) {
            // The bands or the rectangle still draw the picture right.
            log("SpriteFrameCache: frame '%s' has an outline that is not a convex polygon inside its %dx%d; none kept",
                entry.first.c_str(), w, h);
            outline.clear();
        }
        if (frame) {
            frame->setOutline(std::move(outline));
            frame->setBands(std::move(bands));
            frame->setOpaqueInsides(std::move(insides));
            frame->setFurtherOpaqueInsides(std::move(further));
        }
        addSpriteFrame(frame, entry.first);
        ++added;
    }
    return added;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    frame->retain();
    auto found = frames_.find(name);
    if (found != frames_.end()) found->second->release();
    frames_[name] = frame;
    reportedMissing_.erase(name);
    sheetOfDroppedFrame_.erase(name);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    if (found == frames_.end() && reloadDroppedSheet(name)) found = frames_.find(name);
    if (found == frames_.end()) {
        if (reportedMissing_.insert(name).second) log("SpriteFrameCache: no frame named '%s'", name.c_str());
        return nullptr;
    }
    return found->second;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return frames_.count(name) > 0 || sheetOfDroppedFrame_.count(name) > 0;
}

bool SpriteFrameCache::reloadDroppedSheet(const std::string& name) const {
    auto dropped = sheetOfDroppedFrame_.find(name);
    if (dropped == sheetOfDroppedFrame_.end()) return false;
    const std::string plist = dropped->second;
    // Loading changes only what the cache holds, not what it answers: a lookup stays a lookup.
    auto* self = const_cast<SpriteFrameCache*>(this);
    for (auto it = self->sheetOfDroppedFrame_.begin(); it != self->sheetOfDroppedFrame_.end();)
        it = it->second == plist ? self->sheetOfDroppedFrame_.erase(it) : std::next(it);
    return self->addSpriteFramesWithFile(plist) && frames_.count(name) > 0;
}

void SpriteFrameCache::removeUnusedSheets() {
    const TextureReferences cached = cachedReferences();
    for (auto sheet = framesOfSheet_.begin(); sheet != framesOfSheet_.end();) sheet = dropIfUnused(sheet, cached);
}

void SpriteFrameCache::removeSheetIfUnused(const std::string& plist) {
    auto sheet = framesOfSheet_.find(FileUtils::getInstance()->fullPathForFilename(plist));
    if (sheet != framesOfSheet_.end()) dropIfUnused(sheet, cachedReferences());
}

SpriteFrameCache::TextureReferences SpriteFrameCache::cachedReferences() const {
    TextureReferences references;
    for (const auto& entry : frames_) ++references[entry.second->getTexture()];
    return references;
}

// A sheet whose picture the new scene asked for ahead counts as held: its frames are what that
// scene spawns from later (a game's flyers), and dropping them would decode the picture again on
// the main thread mid-play.
bool SpriteFrameCache::heldElsewhere(const SpriteFrame* frame, const TextureReferences& cached) const {
    const Texture2D* texture = frame->getTexture();
    TextureCache* textures = TextureCache::getInstance();
    auto found = cached.find(texture);
    const unsigned own = (found == cached.end() ? 0 : found->second) + (textures->holds(texture) ? 1 : 0);
    return frame->getReferenceCount() > 1 || (texture && texture->getReferenceCount() > own) ||
           (texture && textures->isAskedAhead(texture));
}

SpriteFrameCache::SheetIterator SpriteFrameCache::dropIfUnused(SheetIterator sheet, const TextureReferences& cached) {
    for (const std::string& name : sheet->second) {
        auto found = frames_.find(name);
        if (found != frames_.end() && heldElsewhere(found->second, cached)) return std::next(sheet);
    }
    for (const std::string& name : sheet->second) {
        sheetOfDroppedFrame_[name] = sheet->first;
        removeSpriteFrameByName(name);
    }
    return framesOfSheet_.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto found = frames_.find(name);
    if (found == frames_.end()) return;
    found->second->release();
    frames_.erase(found);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = framesOfSheet_.find(FileUtils::getInstance()->fullPathForFilename(plist));
    if (sheet == framesOfSheet_.end()) return;
    for (const std::string& name : sheet->second) removeSpriteFrameByName(name);
    framesOfSheet_.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& entry : frames_) entry.second->release();
    frames_.clear();
    framesOfSheet_.clear();
    sheetOfDroppedFrame_.clear();
}

}  // namespace bb
