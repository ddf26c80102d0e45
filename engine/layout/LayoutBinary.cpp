/*
 * Turns a layout document into a compact byte form and back. Writing collects each distinct string
 * once in a table and stores indices in the records; the table precedes the records, so reading
 * has it ready when the first index arrives. Records follow in a fixed order: sheets, node tree,
 * fps, animations, tracks. No field carries a label or length, so each read function must take the
 * same fields in the same order as the writing side. Reading checks ranges as it goes, and the
 * first failure stops it.
 */
#include "engine/layout/LayoutBinary.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace bb {
namespace {

// Stands in place of a string index where an optional string is empty.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr char kMagic[4] = {'B', 'B', 'L', 'Y'};
// Bounds the recursion of readNode() so that a deeply nested file cannot exhaust the stack. The
// root is depth 0, so depth 64 still loads and 65 is refused.
constexpr int kMaxDepth = 64;
// The smallest encoded node: fixed fields without kind fields, plus its child count.
constexpr size_t kMinNodeBytes = 2 + 4 + 4 + 9 * 4 + 4 + 1 + 4 + 4;
// Frame, ease, a, b and name index: 17 bytes, which is the full size of a key.
constexpr size_t kMinKeyBytes = 4 + 1 + 4 + 4 + 4;

// Collects bytes and, beside them, the strings those bytes refer to. The vector keeps strings in
// index order for the table; the map finds the index of one seen before.
class Writer {
public:
    std::vector<uint8_t> bytes;
    std::vector<std::string> strings;
    std::unordered_map<std::string, uint32_t> index;

    uint32_t intern(const std::string& s) {
        auto it = index.find(s);
        if (it != index.end()) return it->second;
        uint32_t i = uint32_t(strings.size());
        strings.push_back(s);
        index.emplace(s, i);
        return i;
    }
    // An empty string takes no table entry here, while intern() would give it one.
    uint32_t optional(const std::string& s) { return s.empty() ? kNone : intern(s); }
    void u8(uint8_t v) { bytes.push_back(v); }
    void u32(uint32_t v) {
        // Lowest byte first on any machine: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void f32(float v) {
        uint32_t u = 0;
        // Copies the bit pattern, so the value comes back exactly.
        std::memcpy(&u, &v, 4);
        u32(u);
    }
    void rgb(LayoutRgb c) { u8(c.r); u8(c.g); u8(c.b); }
};

void writeNode(Writer& w, const LayoutNodeData& n) {
    w.u8(uint8_t(n.kind));
    // Three flags in one byte: an anchor and a frame source without a size give 1 + 4 = 5. Anchor
    // and size values are written below even when their flag is off, which keeps this part the
    // same length for every node.
    w.u8(uint8_t((n.hasAnchor ? 1 : 0) | (n.hasSize ? 2 : 0) | (n.frameSource ? 4 : 0)));
    w.u32(w.intern(n.name));
    w.i32(n.tag);
    for (float f : {n.x, n.y, n.anchorX, n.anchorY, n.width, n.height, n.scaleX, n.scaleY, n.rotation}) w.f32(f);
    w.u8(n.opacity);
    w.rgb(n.color);
    w.u8(n.visible ? 1 : 0);
    w.i32(n.z);
    // Only these kinds have extra fields. A change here needs the same change in readNode(), and a
    // new fixed field also changes kMinNodeBytes.
    switch (n.kind) {
        case LayoutNodeKind::Sprite:
        case LayoutNodeKind::Image: w.u32(w.optional(n.image)); break;
        case LayoutNodeKind::Button:
            w.u32(w.optional(n.image));
            w.u32(w.optional(n.pressed));
            w.u32(w.optional(n.disabled));
            break;
        case LayoutNodeKind::Text:
            w.u32(w.optional(n.font));
            w.f32(n.fontSize);
            w.rgb(n.textColor);
            w.u32(w.intern(n.text));
            break;
        default: break;
    }
    w.u32(uint32_t(n.children.size()));
    for (const auto& c : n.children) writeNode(w, c);
}

// A cursor over bytes it does not own, which must outlive it. Each method checks the bytes left
// before reading, and at never passes size, so left() cannot wrap below zero.
class Reader {
public:
    Reader(const uint8_t* d, size_t n) : data(d), size(n) {}
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    std::vector<std::string> strings;
    std::string error;

    bool fail(const std::string& what) {
        // The first message wins, so callers can simply return false. The position is where
        // reading stopped, which for a bad value is just past it.
        if (error.empty()) error = what + " at byte " + std::to_string(at);
        return false;
    }
    size_t left() const { return size - at; }
    bool u8(uint8_t& v) {
        if (left() < 1) return fail("file ends early");
        v = data[at++];
        return true;
    }
    bool u32(uint32_t& v) {
        if (left() < 4) return fail("file ends early");
        v = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
            uint32_t(data[at + 3]) << 24;
        at += 4;
        return true;
    }
    bool i32(int32_t& v) {
        uint32_t u = 0;
        if (!u32(u)) return false;
        v = int32_t(u);
        return true;
    }
    bool f32(float& v) {
        uint32_t u = 0;
        if (!u32(u)) return false;
        std::memcpy(&v, &u, 4);
        return std::isfinite(v) || fail("a number is NaN or infinite");
    }
    bool rgb(LayoutRgb& c) { return u8(c.r) && u8(c.g) && u8(c.b); }
    bool str(std::string& s, bool allowNone) {
        uint32_t i = 0;
        if (!u32(i)) return false;
        if (i == kNone && allowNone) {
            s.clear();
            return true;
        }
        // Where none is not allowed, kNone ends up here and is refused as an index too large.
        if (i >= strings.size()) return fail("string index out of range");
        s = strings[i];
        return true;
    }
    // A count of records, each at least `minBytes` long, must fit the bytes left.
    bool count(uint32_t& n, size_t minBytes) {
        if (!u32(n)) return false;
        // Refuses an absurd count before the caller allocates for it. With 100 bytes left and
        // nodes of at least 59, 100 / 59 = 1, so a count of 2 fails. Dividing avoids the overflow
        // that n * minBytes could cause.
        if (minBytes && n > left() / minBytes) return fail("count larger than the file");
        return true;
    }
};

bool readNode(Reader& r, LayoutNodeData& n, int depth) {
    if (depth > kMaxDepth) return r.fail("nodes nested too deep");
    uint8_t kind = 0, flags = 0, visible = 0;
    if (!r.u8(kind) || !r.u8(flags)) return false;
    // Checked before the cast, so the switch below only meets known kinds.
    if (kind >= uint8_t(LayoutNodeKind::Count)) return r.fail("unknown node kind");
    n.kind = LayoutNodeKind(kind);
    n.hasAnchor = flags & 1;
    n.hasSize = flags & 2;
    n.frameSource = flags & 4;
    if (!r.str(n.name, false) || !r.i32(n.tag)) return false;
    for (float* f : {&n.x, &n.y, &n.anchorX, &n.anchorY, &n.width, &n.height, &n.scaleX, &n.scaleY, &n.rotation})
        if (!r.f32(*f)) return false;
    if (!r.u8(n.opacity) || !r.rgb(n.color) || !r.u8(visible) || !r.i32(n.z)) return false;
    n.visible = visible != 0;
    switch (n.kind) {
        case LayoutNodeKind::Sprite:
        case LayoutNodeKind::Image:
            if (!r.str(n.image, true)) return false;
            break;
        case LayoutNodeKind::Button:
            if (!r.str(n.image, true) || !r.str(n.pressed, true) || !r.str(n.disabled, true)) return false;
            break;
        case LayoutNodeKind::Text:
            if (!r.str(n.font, true) || !r.f32(n.fontSize) || !r.rgb(n.textColor) || !r.str(n.text, false)) return false;
            break;
        default: break;
    }
    uint32_t children = 0;
    if (!r.count(children, kMinNodeBytes)) return false;
    n.children.resize(children);
    for (auto& c : n.children)
        if (!readNode(r, c, depth + 1)) return false;
    return true;
}

// Magic, version and the string table every later record indexes into.
bool readHeader(Reader& r) {
    // The size test comes before memcmp, so the four magic bytes are there to compare.
    if (!r.data || r.size < 8 || std::memcmp(r.data, kMagic, 4) != 0) return r.fail("not a layout file");
    r.at = 4;
    uint32_t version = 0, strings = 0;
    if (!r.u32(version)) return false;
    if (version != LayoutDocument::kVersion) return r.fail("layout file version " + std::to_string(version));
    // Even an empty string takes 4 bytes for its length.
    if (!r.count(strings, 4)) return false;
    r.strings.reserve(strings);
    for (uint32_t i = 0; i < strings; ++i) {
        uint32_t len = 0;
        if (!r.u32(len)) return false;
        if (len > r.left()) return r.fail("string longer than the file");
        r.strings.emplace_back(reinterpret_cast<const char*>(r.data + r.at), len);
        r.at += len;
    }
    return true;
}

bool readSheets(Reader& r, std::vector<std::string>& sheets) {
    uint32_t count = 0;
    if (!r.count(count, 4)) return false;
    sheets.resize(count);
    for (auto& s : sheets)
        if (!r.str(s, false)) return false;
    return true;
}

bool readAnimations(Reader& r, std::vector<LayoutAnimation>& animations) {
    uint32_t count = 0;
    if (!r.count(count, 12)) return false;
    animations.resize(count);
    for (auto& a : animations) {
        uint32_t from = 0, to = 0;
        if (!r.str(a.name, false) || !r.u32(from) || !r.u32(to)) return false;
        // The upper limit keeps both values inside int; from needs no test of its own because it
        // is at most to.
        if (from > to || to > 0x7FFFFFFFu) return r.fail("bad animation range");
        a.from = int(from);
        a.to = int(to);
    }
    return true;
}

bool readKey(Reader& r, LayoutKey& k, int& previous) {
    uint32_t frame = 0;
    uint8_t ease = 0;
    if (!r.u32(frame) || !r.u8(ease) || !r.f32(k.a) || !r.f32(k.b) || !r.str(k.name, true)) return false;
    if (ease >= uint8_t(LayoutEase::Count)) return r.fail("unknown ease");
    // Frames must rise strictly within a track: 0, 5, 5 fails at the third key. The limit is
    // tested first, so the cast to int cannot turn negative.
    if (frame > 0x7FFFFFFFu || int(frame) <= previous) return r.fail("key frames out of order");
    k.frame = previous = int(frame);
    k.ease = LayoutEase(ease);
    return true;
}

bool readTracks(Reader& r, std::vector<LayoutTrack>& tracks) {
    uint32_t count = 0;
    // The smallest track is a target index, a property byte and a key count: 4 + 1 + 4 = 9 bytes.
    if (!r.count(count, 9)) return false;
    tracks.resize(count);
    for (auto& t : tracks) {
        uint8_t property = 0;
        uint32_t keys = 0;
        if (!r.str(t.target, false) || !r.u8(property) || !r.count(keys, kMinKeyBytes)) return false;
        if (property >= uint8_t(LayoutProperty::Count)) return r.fail("unknown track property");
        t.property = LayoutProperty(property);
        t.keys.resize(keys);
        // Starts below zero so that a first key at frame 0 is accepted, and starts again for each
        // track.
        int previous = -1;
        for (auto& k : t.keys)
            if (!readKey(r, k, previous)) return false;
    }
    return true;
}

bool readDocument(Reader& r, LayoutDocument& doc) {
    if (!readHeader(r) || !readSheets(r, doc.sheets) || !readNode(r, doc.root, 0)) return false;
    if (!r.f32(doc.fps)) return false;
    // Accepts 1000 and refuses 0 and 1001.
    if (!(doc.fps > 0 && doc.fps <= 1000)) return r.fail("bad fps");
    if (!readAnimations(r, doc.animations) || !readTracks(r, doc.tracks)) return false;
    // Leftover bytes mean the fields were not read as they were written, so the file is refused.
    if (r.left() != 0) return r.fail("extra bytes after the layout");
    return true;
}

}  // namespace

std::vector<uint8_t> LayoutBinary::write(const LayoutDocument& doc) {
    // The body is written first so that its strings are known; the header goes in front.
    Writer body;
    body.u32(uint32_t(doc.sheets.size()));
    for (const auto& s : doc.sheets) body.u32(body.intern(s));
    writeNode(body, doc.root);
    body.f32(doc.fps);
    body.u32(uint32_t(doc.animations.size()));
    for (const auto& a : doc.animations) {
        body.u32(body.intern(a.name));
        body.u32(uint32_t(a.from));
        body.u32(uint32_t(a.to));
    }
    body.u32(uint32_t(doc.tracks.size()));
    for (const auto& t : doc.tracks) {
        body.u32(body.intern(t.target));
        body.u8(uint8_t(t.property));
        body.u32(uint32_t(t.keys.size()));
        for (const auto& k : t.keys) {
            body.u32(uint32_t(k.frame));
            body.u8(uint8_t(k.ease));
            body.f32(k.a);
            body.f32(k.b);
            body.u32(body.optional(k.name));
        }
    }
    // With "a" as the only string, the header is 4 magic, 4 version, 4 count, 4 length and 1 text
    // byte, 17 in all, and the body follows.
    Writer head;
    for (char c : kMagic) head.u8(uint8_t(c));
    head.u32(LayoutDocument::kVersion);
    head.u32(uint32_t(body.strings.size()));
    for (const auto& s : body.strings) {
        head.u32(uint32_t(s.size()));
        head.bytes.insert(head.bytes.end(), s.begin(), s.end());
    }
    head.bytes.insert(head.bytes.end(), body.bytes.begin(), body.bytes.end());
    return head.bytes;
}

bool LayoutBinary::read(const uint8_t* data, size_t size, LayoutDocument& out, std::string& error) {
    Reader r(data, size);
    // Filled separately and moved out only on success, so a failed read leaves out as it was.
    LayoutDocument doc;
    if (!readDocument(r, doc)) {
        error = r.error.empty() ? "malformed layout file" : r.error;
        return false;
    }
    out = std::move(doc);
    return true;
}

}  // namespace bb
