/*
 * Parses layout XML into a LayoutDocument and refuses anything it does not know or that is out of
 * range, with the line of the first error. The node tree is read first, by readNode and
 * readChildren calling each other, then the sheets, then the timeline, whose tracks are checked
 * against the finished tree. Small parse helpers turn attribute text into values and report
 * success as a bool; their callers add the message through a shared Ctx. The result is built in a
 * local document and handed over only when every step has passed.
 */
#include "engine/layout/LayoutSourceParser.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

namespace bb {
namespace {

// Carries the source text and the first error through the whole parse. Both fail calls return
// false, so a reader can report and leave in one return statement. The text is held by reference
// and must outlive the Ctx.
struct Ctx {
    const std::string& text;
    std::string error;
    bool fail(const pugi::xml_node& at, const std::string& what) { return failAt(at.offset_debug(), what); }
    bool failAt(ptrdiff_t offset, const std::string& what) {
        // The first error wins; a later one neither replaces it nor pays for the line count.
        if (error.empty()) {
            long line = 1;
            for (ptrdiff_t i = 0; i < offset && i < ptrdiff_t(text.size()); ++i)
                if (text[size_t(i)] == '\n') ++line;
            error = "line " + std::to_string(line) + ": " + what;
        }
        return false;
    }
};

// Limits on what a layout may say. Every number is finite and within kMaxMagnitude (far past
// any design coordinate, and where a float still holds whole numbers exactly); NaN and
// infinity would be refused by the reader, so the compiler refuses them first.
constexpr double kMaxMagnitude = 1e7;
constexpr float kMaxFontSize = 512;     // design units; the largest text the game shows is ~96
constexpr float kMaxNodeSize = 16384;   // design units, 16 design screens
// Compared with the absolute value, so a negative scale, which mirrors a node, is allowed down to
// -100.
constexpr float kMaxScale = 100;

// The whole string must be a number, apart from blanks or tabs after it: "12.5 " gives 12.5, while
// "12px" and "" are refused. On failure `out` keeps its old value.
bool parseFloat(const char* s, float& out) {
    if (!s || !*s) return false;
    // strtod sets errno on a range error but does not clear it on success, so a stale value would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (errno != 0 || end == s || *end != '\0') return false;
    if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) return false;
    out = float(v);
    return true;
}

bool isSaneScale(float sx, float sy) { return std::fabs(sx) <= kMaxScale && std::fabs(sy) <= kMaxScale; }

// Decimal digits with an optional sign, and unlike parseFloat nothing may follow them: "12 " is
// refused. The accepted range is symmetric, so -2147483648 is refused as well.
bool parseInt(const char* s, int& out) {
    if (!s || !*s) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    // Where long has 64 bits the range test catches values too big for an int; where it has 32
    // bits, errno does.
    if (errno != 0 || end == s || *end != '\0' || v < -2147483647L || v > 2147483647L) return false;
    out = int(v);
    return true;
}

// "x,y" -> two floats; with `allowOne`, "s" gives (s, s).
bool parsePair(const char* s, float& a, float& b, bool allowOne) {
    // Splitting at the first comma is enough to refuse a third number: "1,2,3" leaves "2,3" as the
    // second part, and parseFloat stops at its comma. When the second part is bad, `a` may already
    // have been changed.
    const char* comma = std::strchr(s, ',');
    if (!comma) {
        if (!allowOne || !parseFloat(s, a)) return false;
        b = a;
        return true;
    }
    std::string first(s, comma), second(comma + 1);
    return parseFloat(first.c_str(), a) && parseFloat(second.c_str(), b);
}

// Exactly "#" and six hex digits: "#FF8000" gives 255, 128, 0. Short forms such as "#F80" are
// refused.
bool parseColor(const char* s, LayoutRgb& out) {
    if (std::strlen(s) != 7 || s[0] != '#') return false;
    // Checked digit by digit because strtoul would also take a sign, leading blanks or a 0x
    // prefix. The cast is needed since isxdigit is undefined for negative char values.
    for (int i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    unsigned long v = std::strtoul(s + 1, nullptr, 16);
    out = LayoutRgb{uint8_t(v >> 16), uint8_t((v >> 8) & 0xFF), uint8_t(v & 0xFF)};
    return true;
}

bool parseBool(const char* s, bool& out) {
    if (!std::strcmp(s, "true")) { out = true; return true; }
    if (!std::strcmp(s, "false")) { out = false; return true; }
    return false;
}

bool kindOf(const char* element, LayoutNodeKind& kind) {
    // In the order of LayoutNodeKind, with one name for each value before Count: the loop runs to
    // Count and the index becomes the kind.
    static const char* names[] = {"node", "sprite", "button", "image", "text"};
    for (int i = 0; i < int(LayoutNodeKind::Count); ++i)
        if (!std::strcmp(element, names[i])) { kind = LayoutNodeKind(i); return true; }
    return false;
}

// The position of a name is its LayoutEase value: "backIn" is at index 4, as BackIn is. A new ease
// must go in at the same place in both lists, or names map to the wrong curve.
const char* const kEaseNames[] = {"linear", "sineIn", "sineOut", "sineInOut", "backIn", "backOut",
                                  "backInOut", "cubicIn", "cubicOut", "cubicInOut", "constant"};
// In LayoutProperty order, for the same reason; readKey also indexes this table to name the
// property in its messages.
const char* const kPropertyNames[] = {"position", "scale", "rotation", "opacity", "color", "visible",
                                      "frame"};

// The array length is deduced from the table, so the search ends with the names that exist. `out`
// is left alone when nothing matches.
template <typename E, size_t N>
bool enumOf(const char* s, const char* const (&names)[N], E& out) {
    for (size_t i = 0; i < N; ++i)
        if (!std::strcmp(s, names[i])) { out = E(i); return true; }
    return false;
}

// Two answers come back: false means a bad value, already reported, while true with `known` false
// means the attribute is not one of these and the caller should try elsewhere. Attributes are
// applied in file order, so scale="2" followed by scaleX="3" gives (3, 2), and the other order
// gives (2, 2).
bool readCommonField(Ctx& ctx, const pugi::xml_node& el, const pugi::xml_attribute& at, LayoutNodeData& n,
                     bool& known) {
    const char* k = at.name();
    const char* v = at.value();
    known = true;
    auto bad = [&](const char* what) { return ctx.fail(el, std::string("bad ") + k + " \"" + v + "\" (" + what + ")"); };
    if (!std::strcmp(k, "name")) n.name = v;
    else if (!std::strcmp(k, "tag")) { if (!parseInt(v, n.tag)) return bad("an integer"); }
    else if (!std::strcmp(k, "position")) { if (!parsePair(v, n.x, n.y, false)) return bad("x,y"); }
    else if (!std::strcmp(k, "anchor")) {
        if (!parsePair(v, n.anchorX, n.anchorY, false)) return bad("ax,ay");
        // The flag is what makes the loader apply the anchor, so an explicit "0,0" still differs
        // from no anchor at all.
        n.hasAnchor = true;
    } else if (!std::strcmp(k, "size")) {
        if (!parsePair(v, n.width, n.height, false) || n.width < 0 || n.height < 0 || n.width > kMaxNodeSize ||
            n.height > kMaxNodeSize)
            return bad("w,h, each 0-16384");
        n.hasSize = true;
    } else if (!std::strcmp(k, "scale")) {
        if (!parsePair(v, n.scaleX, n.scaleY, true) || !isSaneScale(n.scaleX, n.scaleY)) return bad("s or sx,sy, at most 100");
    } else if (!std::strcmp(k, "scaleX")) {
        // The zero fills the other axis, which is not being set here and passes the test.
        if (!parseFloat(v, n.scaleX) || !isSaneScale(n.scaleX, 0)) return bad("a number, at most 100");
    } else if (!std::strcmp(k, "scaleY")) {
        if (!parseFloat(v, n.scaleY) || !isSaneScale(0, n.scaleY)) return bad("a number, at most 100");
    }
    else if (!std::strcmp(k, "rotation")) { if (!parseFloat(v, n.rotation)) return bad("degrees"); }
    else if (!std::strcmp(k, "opacity")) {
        // Parsed as an int first, so that 256 is refused instead of wrapping to 0 in the byte.
        int o = 0;
        if (!parseInt(v, o) || o < 0 || o > 255) return bad("0-255");
        n.opacity = uint8_t(o);
    } else if (!std::strcmp(k, "color")) { if (!parseColor(v, n.color)) return bad("#RRGGBB"); }
    else if (!std::strcmp(k, "visible")) { if (!parseBool(v, n.visible)) return bad("true or false"); }
    else if (!std::strcmp(k, "z")) { if (!parseInt(v, n.z)) return bad("an integer"); }
    else known = false;
    return true;
}

// Same contract as readCommonField, but what is known depends on the kind: "font" on a sprite
// stays unknown and ends as an error in readNode. The kind must therefore be set before the
// attributes are read.
bool readKindField(Ctx& ctx, const pugi::xml_node& el, const pugi::xml_attribute& at, LayoutNodeData& n,
                   bool& known) {
    const char* k = at.name();
    const char* v = at.value();
    known = true;
    const bool picture = n.kind == LayoutNodeKind::Sprite || n.kind == LayoutNodeKind::Image;
    const bool button = n.kind == LayoutNodeKind::Button;
    const bool text = n.kind == LayoutNodeKind::Text;
    if ((picture || button) && !std::strcmp(k, "source")) {
        if (!std::strcmp(v, "frame")) n.frameSource = true;
        else if (!std::strcmp(v, "file")) n.frameSource = false;
        else return ctx.fail(el, std::string("bad source \"") + v + "\" (file or frame)");
    } else if (picture && !std::strcmp(k, "image")) n.image = v;
    else if (button && !std::strcmp(k, "normal")) n.image = v;
    else if (button && !std::strcmp(k, "pressed")) n.pressed = v;
    else if (button && !std::strcmp(k, "disabled")) n.disabled = v;
    else if (text && !std::strcmp(k, "font")) n.font = v;
    else if (text && !std::strcmp(k, "text")) n.text = v;
    else if (text && !std::strcmp(k, "fontSize")) {
        if (!parseFloat(v, n.fontSize) || n.fontSize <= 0 || n.fontSize > kMaxFontSize)
            return ctx.fail(el, std::string("bad fontSize \"") + v + "\" (above 0, at most 512)");
    } else if (text && !std::strcmp(k, "textColor")) {
        if (!parseColor(v, n.textColor)) return ctx.fail(el, std::string("bad textColor \"") + v + "\" (#RRGGBB)");
    } else known = false;
    return true;
}

// Declared ahead because readChildren and readNode call each other.
bool readNode(Ctx& ctx, const pugi::xml_node& el, LayoutNodeData& n, bool isRoot, int depth);

// Reads child elements in file order and skips comments and text between them. Each child is read
// completely, with its own subtree, before it is moved into the parent's list.
bool readChildren(Ctx& ctx, const pugi::xml_node& el, LayoutNodeData& n, int depth) {
    for (pugi::xml_node child : el.children()) {
        if (child.type() != pugi::node_element) continue;
        const char* tag = child.name();
        LayoutNodeKind kind;
        if (kindOf(tag, kind)) {
            LayoutNodeData c;
            c.kind = kind;
            if (!readNode(ctx, child, c, false, depth + 1)) return false;
            n.children.push_back(std::move(c));
        } else if (depth == 0 && (!std::strcmp(tag, "sheet") || !std::strcmp(tag, "timeline"))) {
            continue;  // read by the document
        } else {
            return ctx.fail(child, std::string("unknown element <") + tag + ">");
        }
    }
    return true;
}

// Fills one node from its attributes, then its subtree. Each attribute is offered to the common
// fields first, then to those of the kind; one that nobody claims is an error, so a misspelt name
// cannot pass unnoticed.
bool readNode(Ctx& ctx, const pugi::xml_node& el, LayoutNodeData& n, bool isRoot, int depth) {
    // The root is depth 0, so 64 levels below it are accepted and the 65th is refused. This also
    // bounds the recursion here and in later walks of the tree.
    if (depth > 64) return ctx.fail(el, "nodes nested deeper than 64");
    for (pugi::xml_attribute at : el.attributes()) {
        bool known = false;
        if (!readCommonField(ctx, el, at, n, known)) return false;
        if (!known && !readKindField(ctx, el, at, n, known)) return false;
        // The name is merely accepted here; parse reads the value once the tree is done.
        if (!known && isRoot && !std::strcmp(at.name(), "fps")) known = true;
        if (!known) return ctx.fail(el, std::string("unknown attribute ") + at.name() + " on <" + el.name() + ">");
    }
    // Tested after all attributes, because they come in any order. A missing attribute and an
    // empty one look the same here, and both are refused.
    if ((n.kind == LayoutNodeKind::Sprite || n.kind == LayoutNodeKind::Image) && n.image.empty())
        return ctx.fail(el, std::string("<") + el.name() + "> needs an image");
    if (n.kind == LayoutNodeKind::Button && n.image.empty()) return ctx.fail(el, "<button> needs a normal image");
    if (n.kind == LayoutNodeKind::Text && n.font.empty()) return ctx.fail(el, "<text> needs a font");
    return readChildren(ctx, el, n, isRoot ? 0 : depth);
}

// Follows a name path from the root; null when a step has no child of that name.
const LayoutNodeData* nodeAtPath(const LayoutNodeData& root, const std::string& path) {
    // For "menu/menu_start" the first pass takes "menu" and moves start to 5, and the second takes
    // "menu_start" and stops for lack of a slash. Among siblings with the same name the first in
    // file order is followed. The pointer leads into the tree and holds while the tree is
    // unchanged.
    const LayoutNodeData* at = &root;
    size_t start = 0;
    if (path.empty() || path == ".") return at;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const LayoutNodeData* next = nullptr;
        for (const auto& c : at->children)
            if (c.name == part) { next = &c; break; }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

// The track's property decides how the value is read, so it must be known before its keys are.
// Numbers go into a and b, a picture's name into name.
bool readKey(Ctx& ctx, const pugi::xml_node& el, LayoutProperty property, LayoutKey& key) {
    bool haveFrame = false, haveValue = false;
    for (pugi::xml_attribute at : el.attributes()) {
        const char* k = at.name();
        const char* v = at.value();
        if (!std::strcmp(k, "frame")) {
            if (!parseInt(v, key.frame) || key.frame < 0) return ctx.fail(el, std::string("bad frame \"") + v + "\"");
            haveFrame = true;
        } else if (!std::strcmp(k, "ease")) {
            if (!enumOf(v, kEaseNames, key.ease)) return ctx.fail(el, std::string("unknown ease \"") + v + "\"");
        } else if (!std::strcmp(k, "value")) {
            haveValue = true;
            bool ok = true;
            switch (property) {
                case LayoutProperty::Position: ok = parsePair(v, key.a, key.b, false); break;
                // A single number scales both axes here, as it does for a node's scale: "2" gives
                // (2, 2). A position needs both parts.
                case LayoutProperty::Scale: ok = parsePair(v, key.a, key.b, true) && isSaneScale(key.a, key.b); break;
                case LayoutProperty::Rotation: ok = parseFloat(v, key.a); break;
                case LayoutProperty::Opacity: {
                    int o = 0;
                    ok = parseInt(v, o) && o >= 0 && o <= 255;
                    key.a = float(o);
                    break;
                }
                case LayoutProperty::Color: {
                    LayoutRgb c;
                    ok = parseColor(v, c);
                    // The colour travels as one whole number: "#FF8000" becomes 255 * 65536 + 128
                    // * 256 = 16744448.
                    key.a = packLayoutRgb(c);
                    break;
                }
                case LayoutProperty::Visible: {
                    bool b = true;
                    ok = parseBool(v, b);
                    key.a = b ? 1.f : 0.f;
                    break;
                }
                case LayoutProperty::Frame: key.name = v; ok = !key.name.empty(); break;
                default: ok = false;
            }
            if (!ok) return ctx.fail(el, std::string("bad value \"") + v + "\" for " + kPropertyNames[int(property)]);
        } else {
            return ctx.fail(el, std::string("unknown attribute ") + k + " on <key>");
        }
    }
    // Flags are needed because a key's defaults, frame 0 and value 0, are valid values too and
    // would hide a missing attribute.
    if (!haveFrame || !haveValue) return ctx.fail(el, "<key> needs frame and value");
    return true;
}

// Needs a complete doc.root, since track targets are looked up in it while reading.
bool readTimeline(Ctx& ctx, const pugi::xml_node& timeline, LayoutDocument& doc) {
    for (pugi::xml_attribute at : timeline.attributes()) {
        if (std::strcmp(at.name(), "fps")) return ctx.fail(timeline, std::string("unknown attribute ") + at.name() + " on <timeline>");
        // Overwrites an fps given on the root, which parse has stored by now. Zero and negative
        // rates are refused, and 1000 is the highest accepted.
        if (!parseFloat(at.value(), doc.fps) || doc.fps <= 0 || doc.fps > 1000) return ctx.fail(timeline, "bad fps");
    }
    std::set<std::string> names;
    for (pugi::xml_node el : timeline.children()) {
        if (el.type() != pugi::node_element) continue;
        if (!std::strcmp(el.name(), "animation")) {
            LayoutAnimation a;
            for (pugi::xml_attribute at : el.attributes()) {
                const char* k = at.name();
                if (!std::strcmp(k, "name")) a.name = at.value();
                else if (!std::strcmp(k, "from")) { if (!parseInt(at.value(), a.from) || a.from < 0) return ctx.fail(el, "bad from"); }
                else if (!std::strcmp(k, "to")) { if (!parseInt(at.value(), a.to) || a.to < 0) return ctx.fail(el, "bad to"); }
                else return ctx.fail(el, std::string("unknown attribute ") + k + " on <animation>");
            }
            // The attributes themselves are looked for, since from and to default to 0 and a
            // missing one would pass as frame 0.
            if (a.name.empty() || el.attribute("from").empty() || el.attribute("to").empty())
                return ctx.fail(el, "<animation> needs name, from and to");
            // Equal ends are allowed: with both frames inclusive, from 10 to 10 is an animation of
            // one frame.
            if (a.to < a.from) return ctx.fail(el, "animation \"" + a.name + "\" ends before it starts");
            // findAnimation returns the first match, so a second animation of the same name could
            // never be reached through it.
            if (!names.insert(a.name).second) return ctx.fail(el, "two animations named \"" + a.name + "\"");
            doc.animations.push_back(a);
        } else if (!std::strcmp(el.name(), "track")) {
            LayoutTrack t;
            // Without this test a missing property would quietly become Position, the default.
            if (el.attribute("property").empty()) return ctx.fail(el, "<track> needs a property");
            for (pugi::xml_attribute at : el.attributes()) {
                const char* k = at.name();
                if (!std::strcmp(k, "target")) t.target = at.value();
                else if (!std::strcmp(k, "property")) {
                    if (!enumOf(at.value(), kPropertyNames, t.property))
                        return ctx.fail(el, std::string("unknown property \"") + at.value() + "\"");
                } else return ctx.fail(el, std::string("unknown attribute ") + k + " on <track>");
            }
            // Both "." and an empty target mean the root; the document keeps just the empty form.
            if (t.target == ".") t.target.clear();
            const LayoutNodeData* node = nodeAtPath(doc.root, t.target);
            if (!node) return ctx.fail(el, "track target \"" + t.target + "\" is not a node of this layout");
            if (t.property == LayoutProperty::Frame && node->kind != LayoutNodeKind::Sprite)
                return ctx.fail(el, "a frame track needs a sprite target");
            for (pugi::xml_node k : el.children()) {
                if (k.type() != pugi::node_element) continue;
                if (std::strcmp(k.name(), "key")) return ctx.fail(k, std::string("unknown element <") + k.name() + "> in <track>");
                LayoutKey key;
                if (!readKey(ctx, k, t.property, key)) return false;
                // Strictly rising: after a key at frame 10 the next must be 11 or later.
                // LayoutDocument::lastFrame relies on this order when it takes the last key as the
                // latest.
                if (!t.keys.empty() && key.frame <= t.keys.back().frame)
                    return ctx.fail(k, "keys must have rising frames");
                t.keys.push_back(std::move(key));
            }
            if (t.keys.empty()) return ctx.fail(el, "<track> without keys");
            doc.tracks.push_back(std::move(t));
        } else {
            return ctx.fail(el, std::string("unknown element <") + el.name() + "> in <timeline>");
        }
    }
    return true;
}

}  // namespace

// `out` is written only on success, so a caller's document survives a refused source. A failed
// step clears `ok`, and the later steps are then skipped.
bool LayoutSourceParser::parse(const std::string& xmlText, LayoutDocument& out, std::string& error) {
    pugi::xml_document xml;
    pugi::xml_parse_result parsed = xml.load_buffer(xmlText.data(), xmlText.size());
    Ctx ctx{xmlText, {}};
    if (!parsed) {
        ctx.failAt(parsed.offset, std::string("not well-formed XML: ") + parsed.description());
        error = ctx.error;
        return false;
    }
    pugi::xml_node root = xml.document_element();
    if (std::strcmp(root.name(), "layout")) {
        error = "the root element must be <layout>";
        return false;
    }
    LayoutDocument doc;
    bool ok = readNode(ctx, root, doc.root, true, 0);
    // An absent fps keeps the default of 60; the test for presence keeps parseFloat from refusing
    // the empty string.
    if (ok && !root.attribute("fps").empty() &&
        (!parseFloat(root.attribute("fps").value(), doc.fps) || doc.fps <= 0 || doc.fps > 1000))
        ok = ctx.fail(root, "bad fps");
    for (pugi::xml_node el : root.children("sheet")) {
        if (!ok) break;
        std::string file = el.attribute("file").value();
        if (file.empty()) ok = ctx.fail(el, "<sheet> needs a file");
        else doc.sheets.push_back(file);
    }
    int timelines = 0;
    // Comes after the tree wherever the element stands in the source, so a <timeline> may be
    // written above the nodes it animates.
    for (pugi::xml_node el : root.children("timeline")) {
        if (!ok) break;
        if (++timelines > 1) ok = ctx.fail(el, "more than one <timeline>");
        else ok = readTimeline(ctx, el, doc);
    }
    if (!ok) {
        error = ctx.error;
        return false;
    }
    out = std::move(doc);
    return true;
}

}  // namespace bb
