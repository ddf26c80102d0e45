#pragma once

#include "engine/resources/ImageDecoder.h"
#include "engine/resources/PicturePart.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace bb {

// A picture as a texture takes it (Texture2D::createWithPrepared): premultiplied, its opacity
// known. Empty when decoding failed.
struct PreparedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool opaque = false;
    bool empty() const { return rgba.empty(); }
};

// Decodes picture files on one thread of its own, so that a picture asked for ahead of time
// (TextureCache::prefetch) costs the main thread only its upload, and a restart or a dialog
// finds it decoded. The file is read and its header checked on the main thread; the worker
// decodes, with the decoder given, and premultiplies, so the main thread only uploads. One worker, not a pool: the
// pictures asked for ahead are a handful per screen, and the offscreen rasteriser has every
// other core already.
//
// Its log lines are dropped (the main thread decodes a failed picture again and logs then).
// Not available in a build without threads (the browser's); requests are then refused.
class PictureWorker {
public:
    static bool available();
    PictureWorker();
    ~PictureWorker();   // waits for the picture being decoded, drops the others
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    // With a `part`, only that part is decoded (band by band) and premultiplied; a part the
    // picture does not hold whole fails as a picture that cannot be decoded.
    bool request(const std::string& key, std::vector<uint8_t> bytes, ImageDecoder* decoder,
                 const PicturePart& part = PicturePart());
    bool isRequested(const std::string& key) const;   // queued, decoding or decoded, not taken
    // The decoded picture of `key`, handed over once; with `wait`, waits while it is queued or
    // being decoded. False when it is not there (never asked, taken, or not yet with !wait);
    // `out` is empty when decoding failed.
    bool take(const std::string& key, bool wait, PreparedPicture& out);
    std::vector<std::string> decodedKeys() const;   // ready to take
    void dropAll();   // tests and a cache emptied: nothing asked for is wanted any more

private:
    struct Job {
        std::string key;
        std::vector<uint8_t> bytes;
        ImageDecoder* decoder;
        PicturePart part;   // empty: the whole picture
    };
    void run();
    static PreparedPicture prepare(const Job& job);

    mutable std::mutex mutex_;
    std::condition_variable wake_;       // a job came or the worker is to stop
    std::condition_variable finished_;   // a job ended
    std::deque<Job> queue_;
    std::string decoding_;               // the key of the job in hand
    std::unordered_map<std::string, PreparedPicture> decoded_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace bb
