#include "engine/resources/PictureHeader.h"

#include <atomic>
#include <cstring>

namespace bb {
namespace {

constexpr int kDefaultMaxSide = 4096;   // what every current GLES 2 phone offers
std::atomic<int> g_maxSide{kDefaultMaxSide};

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
int bigEndian16(const uint8_t* p) { return (int(p[0]) << 8) | int(p[1]); }

// Every chunk of a PNG (length, type, data, CRC) lies inside the bytes, up to its IEND. The
// decoder's reader does not stop at the end of a stream: a chunk that claims more bytes than
// are there made it read the same stale bytes over and over, a hang found by fuzzing.
bool chunksEndInside(const uint8_t* data, size_t size) {
    size_t at = 8;
    while (size - at >= 12) {
        const uint32_t length = bigEndian32(data + at);
        if (length > size - at - 12) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t(length);
    }
    return false;
}

// PNG: the signature, then the IHDR chunk, whose first eight bytes are width and height.
bool readPng(const uint8_t* data, size_t size, PictureHeader& out) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    const uint32_t width = bigEndian32(data + 16), height = bigEndian32(data + 20);
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu || !chunksEndInside(data, size)) return false;
    out = {PictureHeader::Format::Png, int(width), int(height)};
    return true;
}

// JPEG: walk the marker segments up to the first start-of-frame, which holds height and width.
bool readJpeg(const uint8_t* data, size_t size, PictureHeader& out) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return false;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {   // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {   // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;   // image data before any frame header
        const size_t length = size_t(bigEndian16(data + at + 2));
        if (length < 2) return false;
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            if (length < 7 || at + 9 > size) return false;
            out = {PictureHeader::Format::Jpeg, bigEndian16(data + at + 7), bigEndian16(data + at + 5)};
            return true;
        }
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool PictureHeader::read(const uint8_t* data, size_t size, PictureHeader& out) {
    if (!data) return false;
    return readPng(data, size, out) || readJpeg(data, size, out);
}

bool PictureHeader::fits(int width, int height, std::string& why) {
    if (width <= 0 || height <= 0) {
        why = "it has no pixels";
        return false;
    }
    const int side = maxSide();
    if (width > side || height > side) {
        why = "a side is longer than the largest texture (" + std::to_string(side) + ")";
        return false;
    }
    if (int64_t(width) * height > kMaxPixels) {
        why = "it has more than " + std::to_string(kMaxPixels) + " pixels";
        return false;
    }
    return true;
}

bool PictureHeader::readDecodable(const uint8_t* data, size_t size, PictureHeader& out, std::string& why) {
    if (!data || size == 0) {
        why = "no bytes to decode";
        return false;
    }
    if (!read(data, size, out)) {
        why = "not a PNG or JPEG picture";
        return false;
    }
    std::string tooLarge;
    if (fits(out.width, out.height, tooLarge)) return true;
    why = "refusing a " + std::to_string(out.width) + "x" + std::to_string(out.height) + " picture: " + tooLarge;
    return false;
}

int PictureHeader::maxSide() { return g_maxSide.load(); }

void PictureHeader::setDeviceMaxSide(int pixels) {
    if (pixels > 0) g_maxSide.store(pixels < 16384 ? pixels : 16384);
}

}  // namespace bb
