#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/resources/PicturePart.h"

namespace bb {

class PictureWorker;
struct PictureHeader;
struct DecodedImage;
struct PreparedPicture;

// Pictures loaded once: addImage resolves the name through FileUtils, reads the file, decodes
// it through the active ImageDecoder and keeps the texture under its full path, so the same
// picture named two ways ("bg.png" through a search path, or its absolute path) is one texture.
// A picture that cannot be had is logged once per name. A file written through FileUtils
// (a downloaded picture replaced) drops its texture, so the next addImage reads it afresh;
// sprites already showing the old one keep it.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();  // tests: forget every texture

    Texture2D* addImage(const std::string& file);        // null + log line when missing/undecodable
    // Only `part` of a picture, as a texture of its own: for a picture much larger than what a
    // screen shows of it (a background made to cover every screen shape), whose other pixels
    // then never reach the device. Cached by file and part; a picture asked for ahead is cut
    // from its decoded pixels, any other is decoded for it. Null + log line as addImage, or
    // when the part holds no pixel of the picture.
    Texture2D* addImagePart(const std::string& file, const PicturePart& part);
    // A picture's size from its file's header, without decoding it; false + log line when the
    // picture is missing or its header unreadable.
    bool pictureSize(const std::string& file, int& width, int& height);
    // Asks for a picture a screen will show later (a dialog, the next round): decoded on the
    // picture worker meanwhile, uploaded by uploadPrefetched, and kept through
    // removeUnusedTextures until it is asked for (from then on what shows it holds it, and a
    // closed dialog's picture can go) or the next scene switch (releasePrefetchHolds). addImage of a
    // picture still being decoded waits for it, so what a frame shows never depends on the
    // worker's speed: a prefetch changes when the work is done, never what is drawn. Without
    // threads or a decoder it only holds what is loaded already.
    // Opaque pictures (names relative to a search path, e.g. "minigame1/minigame1_bg.jpg") whose
    // look holds in 16 bits a pixel: kept in RGB565, half the memory of RGBA8.
    void setSixteenBitPictures(std::vector<std::string> names);
    void prefetch(const std::string& file);
    // Asks ahead for the texture addImagePart(file, part) gives: the worker cuts the part, so
    // the main thread only uploads it and the rest of the picture is never kept.
    void prefetchPart(const std::string& file, const PicturePart& part);
    void uploadPrefetched();
    // A picture asked for ahead whose upload has begun and is not whole yet (not in the cache).
    bool isGoingUp(const std::string& file) const;       // the Director, once a frame: pictures the worker finished go up
    void releasePrefetchHolds();   // the Director, at a scene switch before the new scene enters
    Texture2D* getTextureForKey(const std::string& file) const;  // loaded texture or null
    void addTexture(const std::string& key, Texture2D* texture);  // e.g. a picture made in code
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& file);
    void removeAllTextures();
    // Drops every texture that only the cache still holds (no node, frame or animation): the
    // Director calls it once the next scene is built and entered, so what both scenes show
    // stays loaded and the pictures only the old scene showed go. Asking again reads them again.
    void removeUnusedTextures();
    bool holds(const Texture2D* texture) const;
    // Whether a prefetch since the last scene switch asked for this loaded texture, not yet used.
    bool isAskedAhead(const Texture2D* texture) const;
    // The key (full path) a texture is cached under, or "" for one the cache does not hold: a
    // look through every picture, for reports and tools, not for a frame.
    std::string keyOf(const Texture2D* texture) const;
    size_t count() const { return textures_.size(); }

private:
    Texture2D::Storage storageFor(const std::string& key, const PictureHeader& header) const;
    TextureCache();
    ~TextureCache();
    std::string keyFor(const std::string& file) const;  // full path, or "" when not found
    Texture2D* load(const std::string& key);              // null + log line
    Texture2D* keep(const std::string& key, Texture2D* texture);   // into the cache, with its reloader
    // A part of the picture at `key` into the cache under `partKey`, with a reloader that cuts it again.
    Texture2D* keepPart(const std::string& partKey, const std::string& key, const PicturePart& part, Texture2D* texture);
    void requestDecode(const std::string& key, const std::string& workerKey, const PicturePart& part);
    Texture2D* takePrefetched(const std::string& key, bool wait);  // null when not there or failed
    // The same within `budget` bytes of upload (taken from it): null too while it is going up.
    Texture2D* takePrefetched(const std::string& key, bool wait, size_t& budget);
    // Up at once within `budget` (taken from it), or begun a few rows a frame when larger.
    Texture2D* startUpload(const std::string& key, PreparedPicture&& picture, bool compact, size_t& budget);
    // The next rows of `key`'s upload within `budget` bytes (taken from it); the texture once whole.
    Texture2D* continueUpload(const std::string& key, size_t& budget);
    Texture2D* keepPrefetched(const std::string& key, Texture2D* texture);
    void dropUpload(const std::string& key);
    // The part's pixels, premultiplied: cut from the worker's picture, or only the part decoded now.
    PreparedPicture preparedPart(const std::string& key, const PicturePart& part, int width, int height);
    void fileWritten(const std::string& path);
    void dropRequested(const std::string& workerKey);   // what the worker has or does for it, thrown away
    void reportOnce(const std::string& name, const char* why);

    std::unordered_map<std::string, Texture2D*> textures_;  // retained
    std::unordered_set<std::string> reported_;  // names and paths already logged as failing
    std::unordered_map<std::string, std::pair<int, int>> sizes_;   // pictureSize's, by key
    std::unordered_set<std::string> held_;      // prefetched keys kept until used or the next scene switch
    std::vector<std::string> sixteenBitPictures_;
    std::unordered_set<std::string> compactKeys_;  // prefetched JPEGs: RGB565 when uploaded
    struct AskedPart {
        std::string key;   // the whole picture's
        PicturePart part;
    };
    std::unordered_map<std::string, AskedPart> askedParts_;   // prefetchPart's, by part key
    std::unique_ptr<PictureWorker> worker_;     // made by the first prefetch
    // A picture asked for ahead goes up a few rows a frame: a large one (a dialog's sheet) would
    // otherwise land in one frame with every page the driver first touches for it. It joins the
    // cache once whole; addImage of it finishes it at once.
    struct Upload {
        Texture2D* texture = nullptr;   // retained, made on the device
        std::vector<uint8_t> rgba;      // premultiplied, as the worker left it
        int nextRow = 0;
    };
    static constexpr size_t kUploadBytesPerFrame = 1u << 20;
    std::unordered_map<std::string, Upload> uploading_;   // by worker key
    int writeListener_ = 0;
};

}  // namespace bb
