#pragma once

#include "engine/core/Value.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace bb {

class SpriteFrame;
class Texture2D;

// Named sprite frames from our sheet files. A sheet is a plist dictionary:
//
//   texture  string  picture file next to the plist ("robot.png")
//   frames   dict    frame name -> dict with integers x, y, w, h: the frame's rectangle in
//                    sheet pixels, top-left origin
//
// A sheet that is missing or malformed adds nothing (one log line); a frame with a bad
// rectangle (missing key, negative size, outside the picture) is skipped with a log line.
// A later sheet that names an existing frame replaces it.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();  // tests: forget every frame

    bool addSpriteFramesWithFile(const std::string& plist);  // false when nothing was added
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // The sheet's picture asked for ahead (TextureCache::prefetch): a dialog that opens later
    // finds it decoded. Reads the sheet's dictionary for the picture's name, nothing else.
    void prefetchSheet(const std::string& plist);
    // The same from a dictionary already read; `texture` is what the frames cut.
    int addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture);  // frames added
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    SpriteFrame* getSpriteFrameByName(const std::string& name) const;  // null + log line, once per name
    bool hasSpriteFrame(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);  // the frames that sheet added
    void removeSpriteFrames();
    // Drops every sheet of which nothing outside the caches holds a frame or the picture (the
    // Director calls it when a scene has replaced another). Its frame names stay known: asking
    // for one loads the sheet again, so code that names a frame of a sheet an earlier scene
    // loaded still gets it.
    void removeUnusedSheets();
    // The same for one sheet (a closed dialog's own), by the name it was added with.
    void removeSheetIfUnused(const std::string& plist);
    size_t count() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();

    using SheetIterator = std::unordered_map<std::string, std::vector<std::string>>::iterator;
    using TextureReferences = std::unordered_map<const Texture2D*, unsigned>;
    TextureReferences cachedReferences() const;   // how many cached frames show each picture
    // Whether something outside the two caches holds the frame or its picture.
    bool heldElsewhere(const SpriteFrame* frame, const TextureReferences& cached) const;
    SheetIterator dropIfUnused(SheetIterator sheet, const TextureReferences& cached);  // the next sheet

    std::unordered_map<std::string, SpriteFrame*> frames_;                   // retained
    mutable std::unordered_set<std::string> reportedMissing_;   // logged once; forgotten when added
    std::unordered_map<std::string, std::vector<std::string>> framesOfSheet_;  // full plist path -> names
    std::unordered_map<std::string, std::string> sheetOfDroppedFrame_;  // name -> plist removeUnusedSheets dropped
    bool reloadDroppedSheet(const std::string& name) const;  // true when the frame is back
};

}  // namespace bb
