#pragma once

#include <string>
#include <vector>

#include "framework/diffuse/KAVOHttpRequest.h"

// Downloads the promotion pictures into the writable folder, one request at a time. Every
// queued URL gets kAttempts tries in turns (A, B, C, A, ...); a success ends its turns: a
// complete 200 answer that decodes as a picture (an empty or broken body is a failed attempt).
// The cache file of a URL is named "<tag>-<last path part>", the tag 16 hex digits of a hash
// of the whole URL (two apps naming the same picture keep two files), and only when the last
// part is a plain file name that the game does not keep there itself (isPlainCacheName).
class KAVOImageLoader : public KAVOHttpRequest {
public:
    static constexpr int kAttempts = 5;
    // A promotion picture is at most 600 x 450 (about 1 MB as PNG at worst); 4 MiB leaves room
    // and bounds what a wrong server can make the game hold in memory or write to disk.
    static constexpr size_t kMaxImageBytes = 4u << 20;
    static constexpr size_t kMaxCacheNameBytes = 128;   // of the URL's last part
    static constexpr size_t kUrlTagBytes = 17;          // "0123456789abcdef-" before it

    static KAVOImageLoader* getInstance();
    static KAVOImageLoader* instance;
    static std::vector<std::string> mImageUrls;   // queued, in the order added
    static std::vector<int> mImageLoadTimes;      // attempts left, parallel to mImageUrls

    void addQueue(std::string url);   // no duplicate check
    void clearQueue();
    void startQueue();                // idle while a request is out; its answer resumes the queue
    int findNext(int from) const;     // next index with attempts left, wrapping; -1 when none

    void onResponse(bb::HttpClient* client, bb::HttpResponse* response) override;
    void requestSucceedAndRestartQueue();
    void requestFailedAndRestartQueue();

    // The cache name of a URL: the URL's tag and what follows its last "/", or "" when that is
    // not a plain name.
    static std::string getImageFileName(const std::string& url);
    static bool hasPictureHeader(const uint8_t* data, size_t size);  // a PNG or JPEG of a size the game takes
    static bool decodes(const std::vector<char>& bytes);            // that, and its pixels decode
    // Not empty, not "." or "..", no "/", "\\", NUL or control character, at most
    // kMaxCacheNameBytes, and not a file of the game's own (settings store and its journals,
    // the downloaded catalogue, the logs, and their temporary write files).
    static bool isPlainCacheName(const std::string& name);
    bool writeImageToFile(std::vector<char>* data, std::string fileName);

    int getCursor() const { return m_cursor; }
    bool isRequestOutstanding() const { return m_outstanding; }

protected:
    size_t maxBodySize() const override { return kMaxImageBytes; }

private:
    KAVOImageLoader() = default;
    void restartQueue(bool succeeded);

    int m_cursor = 0;
    bool m_outstanding = false;       // one image request is out
    unsigned m_queueGeneration = 0;   // bumped by clearQueue
    unsigned m_sentGeneration = 0;    // the generation of the request that is out
};
