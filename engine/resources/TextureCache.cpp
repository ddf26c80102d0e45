/*
 * Maps a picture's full path, or that path with "#" and a part's name, to one retained texture. An
 * asking tries the cached textures, then a picture decoded ahead on the worker, and last the file
 * itself. Pictures asked for ahead go from the worker to the device in uploadPrefetched, within a
 * byte budget, and wait in uploading_ when they are larger than what is left of it. held_ keeps
 * such textures from removeUnusedTextures until they are asked for or the holds are released. A
 * write listener drops what was read from a file that has since been written.
 */
#include "engine/resources/TextureCache.h"

#include "engine/core/Backend.h"
#include "engine/core/HeapPolicy.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/ImageDecoder.h"
#include "engine/resources/PartSink.h"
#include "engine/resources/PictureHeader.h"
#include "engine/resources/PictureWorker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace bb {
namespace {

TextureCache* instance = nullptr;

// Matches a name only from a slash on: "sky.jpg" fits "res/sky.jpg" but not "res/bluesky.jpg". A
// key equal to the name has no slash before it and does not match.
bool endsWithPicture(const std::string& key, const std::string& name) {
    return key.size() > name.size() && key.compare(key.size() - name.size(), name.size(), name) == 0 &&
           key[key.size() - name.size() - 1] == '/';
}

// Reads and decodes a picture file; empty + log line when it cannot.
DecodedImage decodeFile(const std::string& path) {
    ImageDecoder* decoder = Backend<ImageDecoder>::get();
    if (!decoder) return {};
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) return {};
    return decoder->decode(bytes.data(), bytes.size());
}

// Reads the file and decodes only `part` of it; empty when it cannot.
DecodedImage decodePart(const std::string& path, const PicturePart& part) {
    ImageDecoder* decoder = Backend<ImageDecoder>::get();
    if (!decoder) return {};
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    return PartSink::decode(*decoder, bytes.data(), bytes.size(), part);
}

// Builds a texture on the device as the decoder hands over bands of rows.
class DeviceTextureSink : public ImageBandSink {
public:
    DeviceTextureSink(RenderDevice* device, Texture2D::Storage storage) : device_(device), storage_(storage) {}
    bool begin(int width, int height) override {
        texture_ = Texture2D::createOnDevice(device_, width, height, storage_);
        return texture_ != nullptr;
    }
    void band(int firstRow, int rows, const uint8_t* rgba) override {
        // band has no result to stop the decoder with, so a failure is only remembered here and
        // makes texture() answer null at the end.
        if (!texture_->uploadBand(firstRow, rows, rgba, Texture2D::Alpha::Straight)) failed_ = true;
    }
    Texture2D* texture() const { return failed_ ? nullptr : texture_; }  // autoreleased

private:
    RenderDevice* device_;
    Texture2D::Storage storage_;
    Texture2D* texture_ = nullptr;
    bool failed_ = false;
};

}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!instance) instance = new TextureCache();
    return instance;
}

void TextureCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

TextureCache::TextureCache() {
    // The listener captures this, so the destructor has to remove it before the cache goes away.
    writeListener_ = FileUtils::addWriteListener([this](const std::string& path) { fileWritten(path); });
}

TextureCache::~TextureCache() {
    FileUtils::removeWriteListener(writeListener_);
    removeAllTextures();
}

// Forgets what came from the file at `path`: the whole texture, its size, its parts, and pictures
// still on the worker or halfway to the device. Whoever retains an old texture keeps it; the next
// asking reads the new file.
void TextureCache::fileWritten(const std::string& path) {
    removeTextureForKey(path);
    sizes_.erase(path);
    for (auto it = textures_.begin(); it != textures_.end();) {   // its parts (addImagePart)
        // rfind at position 0 tests only the start of the key. The "#" keeps "a.png" from matching
        // another path that merely begins the same, such as "a.png2".
        if (it->first.rfind(path + "#", 0) == 0) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // A picture of the old file being decoded is not the picture any more, nor its parts.
    for (auto it = askedParts_.begin(); it != askedParts_.end();) {
        if (it->second.key == path) {
            // A part is requested under its own worker key; the source path stored in askedParts_
            // is what ties it to the written file.
            dropRequested(it->first);
            dropUpload(it->first);
            it = askedParts_.erase(it);
        } else {
            ++it;
        }
    }
    dropRequested(path);
    dropUpload(path);
    // A name that failed may be this file now; the written path may be asked under any name.
    reported_.clear();
}

void TextureCache::dropRequested(const std::string& workerKey) {
    if (!worker_ || !worker_->isRequested(workerKey)) return;
    PreparedPicture stale;
    // Takes the old result, waiting for it if need be, and lets it go, so that no later asking is
    // given pixels of the replaced file.
    worker_->take(workerKey, true, stale);
}

void TextureCache::reportOnce(const std::string& name, const char* why) {
    // insert tells whether the name is new. A name is logged once whatever the reason, so a
    // second, different reason stays silent until fileWritten clears the set.
    if (reported_.insert(name).second) log("TextureCache: %s: '%s'", why, name.c_str());
}

void TextureCache::setSixteenBitPictures(std::vector<std::string> names) { sixteenBitPictures_ = std::move(names); }

// 16 bits a pixel only for the JPEGs named: a flat picture keeps its look in RGB565, a gradient
// (a sky, a sunset) shows bands, so everything else stays RGBA8.
Texture2D::Storage TextureCache::storageFor(const std::string& key, const PictureHeader& header) const {
    // The format comes from the file's header and not its extension, so a PNG in the list still
    // stays RGBA8.
    if (header.format != PictureHeader::Format::Jpeg) return Texture2D::Storage::Rgba8;
    for (const std::string& name : sixteenBitPictures_)
        if (endsWithPicture(key, name)) return Texture2D::Storage::Rgb565WhenOpaque;
    return Texture2D::Storage::Rgba8;
}

std::string TextureCache::keyFor(const std::string& file) const {
    if (file.empty()) return {};
    return FileUtils::getInstance()->fullPathForFilename(file);
}

Texture2D* TextureCache::addImage(const std::string& file) {
    const std::string key = keyFor(file);
    if (key.empty()) {
        reportOnce(file, "picture not found");
        return nullptr;
    }
    // Asked for now: what shows it holds it from here on, so the hold of an asking ahead ends.
    held_.erase(key);
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second;
    if (Texture2D* prefetched = takePrefetched(key, true)) return prefetched;
    return load(key);
}

// Gives the texture of one rectangle of a picture. The asked rectangle is first cut to the
// picture's bounds and the key is built from the result, so askings that come down to the same
// rectangle share a texture. The size limits apply to the whole picture, even for a small part.
Texture2D* TextureCache::addImagePart(const std::string& file, const PicturePart& asked) {
    const std::string key = keyFor(file);
    if (key.empty()) {
        reportOnce(file, "picture not found");
        return nullptr;
    }
    int width = 0, height = 0;
    std::string why;
    if (!pictureSize(file, width, height)) return nullptr;
    if (!PictureHeader::fits(width, height, why)) {
        reportOnce(key, ("refusing a " + std::to_string(width) + "x" + std::to_string(height) + " picture (" + why + ")").c_str());
        return nullptr;
    }
    const PicturePart part = asked.within(width, height);
    if (part.empty()) {
        reportOnce(key + "#" + asked.name(), "no pixel of the picture in the part asked for");
        return nullptr;
    }
    const std::string partKey = key + "#" + part.name();
    held_.erase(partKey);   // as in addImage
    auto found = textures_.find(partKey);
    if (found != textures_.end()) return found->second;
    if (Texture2D* prefetched = takePrefetched(partKey, true)) return prefetched;
    PreparedPicture picture = preparedPart(key, part, width, height);
    if (picture.empty()) {
        reportOnce(key, "cannot decode");
        return nullptr;
    }
    // The part's own size is passed, because after a cut from a whole picture preparedPart leaves
    // the whole's width and height in `picture`.
    Texture2D* texture = Texture2D::createWithPrepared(std::move(picture.rgba), part.width, part.height, picture.opaque);
    if (!texture) return nullptr;
    return keepPart(partKey, key, part, texture);
}

Texture2D* TextureCache::keepPart(const std::string& partKey, const std::string& key, const PicturePart& part,
                                  Texture2D* texture) {
    // keep sets a reloader that reads its key as a file path, which a part's key is not. The
    // setReloader below must therefore come after it and replace that one.
    keep(partKey, texture);
    // A later device gets the part decoded again from the file.
    texture->setReloader([key, part](std::vector<uint8_t>& rgba, int& w, int& h) {
        DecodedImage again = decodePart(key, part);
        if (again.empty()) return false;
        rgba = std::move(again.rgba);
        w = part.width;
        h = part.height;
        return true;
    });
    return texture;
}

// Gets a part's pixels with premultiplied alpha. A whole picture already asked of the worker is
// taken and cut, which saves decoding the file a second time; this spends the worker's picture, so
// its compactKeys_ mark goes too.
PreparedPicture TextureCache::preparedPart(const std::string& key, const PicturePart& part, int width, int height) {
    PreparedPicture picture;
    if (worker_ && worker_->take(key, true, picture)) {
        compactKeys_.erase(key);
        // The rows are cut by `width`, which may come from sizes_. In a picture of another size
        // they would start at the wrong bytes, so it is refused.
        if (picture.empty() || picture.width != width || picture.height != height) return {};
        picture.rgba = part.cutFrom(picture.rgba, width);
        return picture;
    }
    DecodedImage decoded = decodePart(key, part);
    // The worker's pixels are premultiplied already; those decoded here are brought to the same
    // form.
    picture.opaque = Texture2D::premultiplyStraight(decoded.rgba);
    picture.rgba = std::move(decoded.rgba);
    return picture;
}

// The first successful asking reads the file, and sizes_ answers from then on until fileWritten or
// removeAllTextures forgets it. A failure is not stored, so the next asking reads again.
bool TextureCache::pictureSize(const std::string& file, int& width, int& height) {
    const std::string key = keyFor(file);
    auto known = sizes_.find(key);
    if (known != sizes_.end()) {
        width = known->second.first;
        height = known->second.second;
        return true;
    }
    PictureHeader header;
    const std::vector<uint8_t> bytes = key.empty() ? std::vector<uint8_t>() : FileUtils::getInstance()->getDataFromFile(key);
    if (bytes.empty() || !PictureHeader::read(bytes.data(), bytes.size(), header)) {
        reportOnce(file, "no picture size to be read");
        return false;
    }
    width = header.width;
    height = header.height;
    sizes_[key] = {width, height};
    return true;
}

void TextureCache::prefetch(const std::string& file) {
    const std::string key = keyFor(file);
    if (key.empty()) return;   // addImage logs it when the picture is asked for
    // The same key twice and an empty part stand for the whole picture.
    requestDecode(key, key, PicturePart());
}

void TextureCache::prefetchPart(const std::string& file, const PicturePart& asked) {
    const std::string key = keyFor(file);
    int width = 0, height = 0;
    // A part that cannot be had is left to addImagePart, which says why once.
    if (key.empty() || !pictureSize(file, width, height)) return;
    const PicturePart part = asked.within(width, height);
    if (part.empty()) return;
    const std::string partKey = key + "#" + part.name();
    // Recorded before the request, so that keepPrefetched can tell a part's key from a file path
    // when the pixels arrive.
    askedParts_[partKey] = {key, part};
    requestDecode(key, partKey, part);
}

// The picture at `key`, or its `part`, decoded on the worker and handed over as `workerKey`.
void TextureCache::requestDecode(const std::string& key, const std::string& workerKey, const PicturePart& part) {
    // The hold comes before the early returns, because a picture already cached must also survive
    // removeUnusedTextures until it is asked for. Where no worker is available the hold is all
    // that happens, and addImage decodes the picture itself.
    held_.insert(workerKey);
    ImageDecoder* decoder = Backend<ImageDecoder>::get();
    if (textures_.count(workerKey) || uploading_.count(workerKey) || !decoder || !PictureWorker::available()) return;
    if (!worker_) worker_ = std::make_unique<PictureWorker>();
    if (worker_->isRequested(workerKey)) return;
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(key);
    PictureHeader header;
    std::string why;
    // A picture that cannot be had is left to addImage, which says why once.
    if (!PictureHeader::read(bytes.data(), bytes.size(), header) || !PictureHeader::fits(header.width, header.height, why))
        return;
    // A part is always RGBA8: the pictures kept in 16 bits are shown whole.
    if (worker_->request(workerKey, std::move(bytes), decoder, part) && part.empty() &&
        storageFor(key, header) != Texture2D::Storage::Rgba8)
        compactKeys_.insert(key);
}

// Spends one budget of bytes on the waiting pictures in turn: those already halfway up come first,
// then the newly decoded ones.
void TextureCache::uploadPrefetched() {
    if (!worker_) return;
    size_t budget = kUploadBytesPerFrame;
    std::vector<std::string> due;
    // The keys are copied, as takePrefetched adds to and erases from uploading_ during the loop
    // below.
    for (const auto& upload : uploading_) due.push_back(upload.first);
    // What the worker finished and the budget does not reach waits there for the next frame.
    for (const std::string& key : worker_->decodedKeys()) due.push_back(key);
    for (const std::string& key : due) {
        if (budget == 0) return;
        takePrefetched(key, false, budget);
    }
    // The decoded pixels of what went up are freed by now; once nothing is left to go up, their
    // pages go back to the system instead of staying with the process until the next switch.
    if (!due.empty() && uploading_.empty() && worker_->decodedKeys().empty()) returnFreedMemory();
}

// A picture that fits in the budget left goes up at once and enters textures_. A larger one gets a
// device texture without pixels and waits in uploading_, where continueUpload adds rows call by
// call; null then means not finished yet as well as failed.
Texture2D* TextureCache::startUpload(const std::string& key, PreparedPicture&& picture, bool compact, size_t& budget) {
    RenderDevice* device = Backend<RenderDevice>::get();
    const size_t bytes = picture.rgba.size();
    if (!device || bytes <= budget) {   // without a device nothing goes up: kept as pixels
        if (device) budget -= bytes;
        Texture2D* texture = Texture2D::createWithPrepared(std::move(picture.rgba), picture.width, picture.height, picture.opaque);
        if (!texture) return nullptr;
        if (compact) texture->setStorage(Texture2D::Storage::Rgb565WhenOpaque);
        // Puts the pixels on the device now, in the frame whose budget paid for them; the storage
        // has to be set before this.
        if (device) texture->deviceHandle(device);
        return keepPrefetched(key, texture);
    }
    const Texture2D::Storage storage =
        compact && picture.opaque ? Texture2D::Storage::Rgb565WhenOpaque : Texture2D::Storage::Rgba8;
    Texture2D* texture = Texture2D::createOnDevice(device, picture.width, picture.height, storage);
    if (!texture) return nullptr;
    // uploading_ owns this reference; continueUpload, dropUpload and removeAllTextures give it
    // back.
    texture->retain();
    uploading_[key] = Upload{texture, std::move(picture.rgba), 0};
    return continueUpload(key, budget);
}

Texture2D* TextureCache::continueUpload(const std::string& key, size_t& budget) {
    auto found = uploading_.find(key);
    if (found == uploading_.end()) return nullptr;
    Upload& upload = found->second;
    Texture2D* texture = upload.texture;
    const int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t left = static_cast<size_t>(height - upload.nextRow);
    // At least one row goes up however little budget is left, so an upload always moves on. With
    // 1024 pixels a row (4096 bytes) and 1000000 bytes left, 244 rows go up and 576 bytes remain;
    // an equally wide picture then gets one row, and the min below stops the budget at 0 instead
    // of wrapping round. clamp needs `left` to be at least 1, which holds because a finished
    // upload leaves the map in the same call.
    const int rows = static_cast<int>(std::clamp<size_t>(budget / rowBytes, 1, left));
    const bool ok = texture->uploadBand(upload.nextRow, rows,
                                        upload.rgba.data() + static_cast<size_t>(upload.nextRow) * rowBytes,
                                        Texture2D::Alpha::Premultiplied);
    budget -= std::min(budget, static_cast<size_t>(rows) * rowBytes);
    upload.nextRow += rows;
    if (ok && upload.nextRow < height) return nullptr;
    // `upload` refers into the map and is dead after this; only the copied `texture` may still be
    // used.
    uploading_.erase(found);
    // keep would overwrite an entry without releasing it, so a texture cached under the key
    // meanwhile wins and this one is dropped. The upload's own reference is released only after
    // keepPrefetched has had the cache retain the texture.
    Texture2D* whole = ok && !textures_.count(key) ? keepPrefetched(key, texture) : nullptr;
    texture->release();
    return whole;
}

bool TextureCache::isGoingUp(const std::string& file) const {
    const std::string key = keyFor(file);
    // Parts go up under keys of their own, so only the whole picture counts here.
    return !key.empty() && uploading_.count(key) > 0;
}

void TextureCache::dropUpload(const std::string& key) {
    auto found = uploading_.find(key);
    if (found == uploading_.end()) return;
    found->second.texture->release();
    uploading_.erase(found);
}

// Frees no texture itself: they stay cached until removeUnusedTextures finds them with no other
// reference.
void TextureCache::releasePrefetchHolds() { held_.clear(); }

Texture2D* TextureCache::takePrefetched(const std::string& key, bool wait) {
    // Asked for now: up whole in this frame.
    size_t unlimited = SIZE_MAX;
    return takePrefetched(key, wait, unlimited);
}

Texture2D* TextureCache::takePrefetched(const std::string& key, bool wait, size_t& budget) {
    // An upload under way has already taken its pixels from the worker, so it is looked for first.
    if (uploading_.count(key)) return continueUpload(key, budget);
    PreparedPicture picture;
    if (!worker_ || !worker_->take(key, wait, picture)) return nullptr;
    // The mark is used up with the picture, even an empty one, so that it cannot apply to a later
    // asking for the same key.
    const bool compact = compactKeys_.erase(key) > 0;
    if (picture.empty() || textures_.count(key)) return nullptr;
    return startUpload(key, std::move(picture), compact, budget);
}

Texture2D* TextureCache::keepPrefetched(const std::string& key, Texture2D* texture) {
    auto asked = askedParts_.find(key);
    if (asked == askedParts_.end()) return keep(key, texture);
    // Copied, because the erase below destroys the entry.
    const AskedPart part = asked->second;
    askedParts_.erase(asked);
    return keepPart(key, part.key, part.part, texture);
}

// Decodes the whole picture within the call, when neither the cache nor the worker could give it
// to addImage. With a render device the rows go straight into a device texture; without one the
// texture is built from pixels in memory.
Texture2D* TextureCache::load(const std::string& key) {
    ImageDecoder* decoder = Backend<ImageDecoder>::get();
    if (!decoder) {
        reportOnce(key, "no image decoder installed, cannot load");
        return nullptr;
    }
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(key);
    if (bytes.empty()) {
        reportOnce(key, "empty picture file");
        return nullptr;
    }
    // The header's size is checked before any decoder sees the bytes: a bomb costs one line.
    PictureHeader header;
    std::string why;
    const bool known = PictureHeader::read(bytes.data(), bytes.size(), header);
    if (known && !PictureHeader::fits(header.width, header.height, why)) {
        reportOnce(key, ("refusing a " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                         " picture (" + why + ")").c_str());
        return nullptr;
    }
    Texture2D* texture = nullptr;
    if (RenderDevice* device = Backend<RenderDevice>::get()) {
        // Straight to the GPU: the picture's largest copy in memory is the decoder's own.
        DeviceTextureSink sink(device, known ? storageFor(key, header) : Texture2D::Storage::Rgba8);
        // A decoder that gives up and a band that fails both leave `texture` null, which ends in
        // the log line below.
        if (decoder->decodeInBands(bytes.data(), bytes.size(), sink)) texture = sink.texture();
    } else {
        DecodedImage image = decoder->decode(bytes.data(), bytes.size());
        if (!image.empty())
            texture = Texture2D::createWithRGBA(std::move(image.rgba), image.width, image.height,
                                                Texture2D::Alpha::Straight);
    }
    if (!texture) {
        reportOnce(key, "cannot decode");
        return nullptr;
    }
    return keep(key, texture);
}

// Makes the cache a holder of the texture. The key must not be cached yet, since an earlier
// texture there would be overwritten without a release; the callers check this. The reloader
// captures the key by value and not the cache, so it still works after the texture has left the
// cache.
Texture2D* TextureCache::keep(const std::string& key, Texture2D* texture) {
    // The texture frees its pixels once uploaded; a later device gets them from the file again.
    texture->setReloader([key](std::vector<uint8_t>& rgba, int& width, int& height) {
        DecodedImage again = decodeFile(key);
        rgba = std::move(again.rgba);
        width = again.width;
        height = again.height;
        return !rgba.empty();
    });
    texture->retain();
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    std::string key = keyFor(file);
    // A name that leads to no file is looked up as it stands, which finds a texture that
    // addTexture put in under a made-up key.
    auto found = textures_.find(key.empty() ? file : key);
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (key.empty() || !texture) return;
    // Retained before the old entry is released, so that adding the same texture again under its
    // key cannot free it in between.
    texture->retain();
    auto found = textures_.find(key);
    if (found != textures_.end()) found->second->release();
    textures_[key] = texture;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            textures_.erase(it);
            // The erase has invalidated the iterator, and one entry is all that goes: under a
            // second key the texture stays cached.
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& file) {
    std::string key = keyFor(file);
    auto found = textures_.find(key.empty() ? file : key);
    if (found == textures_.end()) return;
    found->second->release();
    textures_.erase(found);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A picture loaded ahead also stands at a count of 1 until something shows it, so the
        // count alone would drop it too early; held_ prevents that.
        if (it->second->getReferenceCount() == 1 && !held_.count(it->first)) {  // the cache's own reference
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

bool TextureCache::holds(const Texture2D* texture) const {
    return !keyOf(texture).empty();
}

std::string TextureCache::keyOf(const Texture2D* texture) const {
    // The map is keyed by path, so finding a texture means a scan. No match, a null texture
    // included, gives an empty string, which is not used as a key.
    for (const auto& entry : textures_)
        if (entry.second == texture) return entry.first;
    return {};
}

bool TextureCache::isAskedAhead(const Texture2D* texture) const {
    const std::string key = keyOf(texture);
    // False once addImage has ended the hold, even while the texture is still cached.
    return !key.empty() && held_.count(key) > 0;
}

void TextureCache::removeAllTextures() {
    // Pictures on the worker and uploads under way go together with the marks about them, as a
    // left-over askedParts_ or compactKeys_ entry could be applied to a later asking. reported_ is
    // kept, so names already logged stay quiet.
    if (worker_) worker_->dropAll();
    for (auto& upload : uploading_) upload.second.texture->release();
    uploading_.clear();
    held_.clear();
    compactKeys_.clear();
    askedParts_.clear();
    sizes_.clear();
    for (auto& entry : textures_) entry.second->release();
    textures_.clear();
}

}  // namespace bb
