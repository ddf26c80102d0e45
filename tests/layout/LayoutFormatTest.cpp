// The layout source parser and the runtime file: what authors get told, and that a damaged
// file is refused instead of read past its end.
#include "engine/layout/LayoutBinary.h"
#include "engine/layout/LayoutSourceParser.h"

#include <gtest/gtest.h>

namespace {

// Layout sources are parsed into a LayoutDocument, written to bytes and read back, and the tests
// compare what comes out or the error text. This source feeds both the round trip and the damage
// test, so it has to stay valid and the round trip's expected values must change with it. Parsing
// and reading both return false and explain themselves in the error string. The tests share no
// state: each starts from its own document, and a parse has to succeed before its result is
// written.
const char* kEveryKind = R"(<layout size="1024,768" fps="30">
  <sheet file="home.plist"/>
  <node name="menu" tag="7" position="10.5,-20" anchor="0.5,0.5" scale="2,3" rotation="45"
        opacity="128" color="#102030" visible="false" z="-2">
    <sprite name="pic" image="a.png" size="50,60"/>
    <button name="btn" source="frame" normal="n.png" pressed="p.png" disabled="d.png"/>
    <image name="img" image="i.png" scaleX="0.5"/>
    <text name="label" font="Coalition.ttf" fontSize="40" textColor="#FF0000" text="Hi &amp; bye"/>
  </node>
  <timeline>
    <animation name="entering" from="0" to="30"/>
    <track target="menu/pic" property="frame"><key frame="0" value="b.png"/></track>
    <track target="menu" property="color"><key frame="0" value="#010203" ease="cubicOut"/><key frame="9" value="#FFFFFF"/></track>
    <track target="." property="visible"><key frame="3" value="false"/></track>
  </timeline>
</layout>)";

bool parse(const std::string& text, bb::LayoutDocument& doc, std::string& error) {
    return bb::LayoutSourceParser::parse(text, doc, error);
}

TEST(LayoutFormat, EveryNodeKindSurvivesTheRoundTrip) {
    bb::LayoutDocument doc;
    std::string error;
    // A failed parse ends the test here, since the checks below index into children and tracks
    // that would not exist.
    ASSERT_TRUE(parse(kEveryKind, doc, error)) << error;
    std::vector<uint8_t> bytes = bb::LayoutBinary::write(doc);
    bb::LayoutDocument back;
    ASSERT_TRUE(bb::LayoutBinary::read(bytes.data(), bytes.size(), back, error)) << error;

    EXPECT_EQ(back.sheets, std::vector<std::string>{"home.plist"});
    EXPECT_FLOAT_EQ(back.fps, 30);
    ASSERT_EQ(back.root.children.size(), 1u);
    // This reference, and those to its children below, point into back, so back must not be
    // changed or reassigned while they are in use.
    const bb::LayoutNodeData& menu = back.root.children[0];
    EXPECT_EQ(menu.name, "menu");
    EXPECT_EQ(menu.tag, 7);
    EXPECT_FLOAT_EQ(menu.x, 10.5f);
    EXPECT_FLOAT_EQ(menu.y, -20);
    // Tells an anchor written in the source from one left out; the pic sprite below has none and
    // must read back as false, so that a default can apply.
    EXPECT_TRUE(menu.hasAnchor);
    EXPECT_FLOAT_EQ(menu.scaleX, 2);
    EXPECT_FLOAT_EQ(menu.scaleY, 3);
    EXPECT_FLOAT_EQ(menu.rotation, 45);
    EXPECT_EQ(menu.opacity, 128);
    // The colour is read as pairs of hex digits: #102030 gives 0x10, 0x20 and 0x30.
    EXPECT_EQ(menu.color, (bb::LayoutRgb{0x10, 0x20, 0x30}));
    EXPECT_FALSE(menu.visible);
    EXPECT_EQ(menu.z, -2);

    ASSERT_EQ(menu.children.size(), 4u);
    const auto& pic = menu.children[0];
    EXPECT_EQ(pic.kind, bb::LayoutNodeKind::Sprite);
    EXPECT_EQ(pic.image, "a.png");
    // Without a source attribute the image is not taken as a sheet frame; the button below sets
    // source="frame" and reads back true.
    EXPECT_FALSE(pic.frameSource);
    EXPECT_TRUE(pic.hasSize);
    EXPECT_FALSE(pic.hasAnchor);
    const auto& btn = menu.children[1];
    EXPECT_EQ(btn.kind, bb::LayoutNodeKind::Button);
    EXPECT_TRUE(btn.frameSource);
    // Joining the three names checks them in one go: a swapped or lost picture changes the joined
    // text.
    EXPECT_EQ(btn.image + btn.pressed + btn.disabled, "n.pngp.pngd.png");
    const auto& img = menu.children[2];
    EXPECT_EQ(img.kind, bb::LayoutNodeKind::Image);
    EXPECT_FLOAT_EQ(img.scaleX, 0.5f);
    // scaleX alone was given, so scaleY keeps its default of 1.
    EXPECT_FLOAT_EQ(img.scaleY, 1);
    const auto& label = menu.children[3];
    EXPECT_EQ(label.kind, bb::LayoutNodeKind::Text);
    EXPECT_EQ(label.font, "Coalition.ttf");
    EXPECT_FLOAT_EQ(label.fontSize, 40);
    EXPECT_EQ(label.textColor, (bb::LayoutRgb{255, 0, 0}));
    // The parser resolves the XML entity, so the runtime file carries a plain ampersand.
    EXPECT_EQ(label.text, "Hi & bye");

    ASSERT_EQ(back.tracks.size(), 3u);
    // A frame track keeps its picture in the key's name, while the colour track below packs its
    // three channels into the key's number a: #010203 unpacks to 1, 2, 3.
    EXPECT_EQ(back.tracks[0].keys[0].name, "b.png");
    EXPECT_EQ(back.tracks[1].keys[0].ease, bb::LayoutEase::CubicOut);
    EXPECT_EQ(bb::unpackLayoutRgb(back.tracks[1].keys[0].a), (bb::LayoutRgb{1, 2, 3}));
    // The source writes the root as "." but the document stores it as an empty target.
    EXPECT_EQ(back.tracks[2].target, "");
    // The latest key stands at frame 9, so 30 comes from the end of the entering animation:
    // lastFrame has to take both into account.
    EXPECT_EQ(back.lastFrame(), 30);
}

TEST(LayoutFormat, SourceMistakesAreReportedWithTheirLine) {
    struct Case { const char* source; const char* message; };
    const Case cases[] = {
        {"<layout><sprite name='a'/></layout>", "line 1: <sprite> needs an image"},
        {"<layout>\n<node nmae='a'/></layout>", "line 2: unknown attribute nmae"},
        {"<layout><widget/></layout>", "unknown element <widget>"},
        {"<layout><node position='1'/></layout>", "bad position \"1\""},
        {"<layout><node opacity='300'/></layout>", "bad opacity"},
        {"<layout><node color='red'/></layout>", "bad color"},
        {"<layout><button name='b'/></layout>", "<button> needs a normal image"},
        {"<layout><text name='t'/></layout>", "<text> needs a font"},
        {"<layout><timeline><animation name='a' from='9' to='3'/></timeline></layout>", "ends before it starts"},
        {"<layout><timeline><animation name='a' from='0' to='3'/><animation name='a' from='0' to='3'/></timeline></layout>",
         "two animations named \"a\""},
        {"<layout><node name='m'/><timeline><track target='m/x' property='scale'><key frame='0' value='1'/></track></timeline></layout>",
         "track target \"m/x\" is not a node"},
        {"<layout><node name='m'/><timeline><track target='m' property='frame'><key frame='0' value='a.png'/></track></timeline></layout>",
         "a frame track needs a sprite target"},
        {"<layout><node name='m'/><timeline><track target='m' property='scale'><key frame='5' value='1'/><key frame='5' value='2'/></track></timeline></layout>",
         "keys must have rising frames"},
        {"<layout><node name='m'/><timeline><track target='m' property='scale'><key frame='0' value='1' ease='bouncy'/></track></timeline></layout>",
         "unknown ease \"bouncy\""},
        {"<layout><node name='m'/><timeline><track target='m' property='spin'/></timeline></layout>", "unknown property"},
        {"<layout><node></layout>", "not well-formed XML"},
        {"<scene/>", "the root element must be <layout>"},
    };
    for (const Case& c : cases) {
        bb::LayoutDocument doc;
        std::string error;
        EXPECT_FALSE(parse(c.source, doc, error)) << c.source;
        // The expected text is searched for inside the error, as many entries leave out the line
        // prefix.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.source << "\n  got: " << error;
    }
}

// Numbers the reader would refuse, or no screen could use, are refused by the compiler; what
// the compiler accepts at the limits reads back.
TEST(LayoutFormat, NumbersMustBeFiniteAndSane) {
    // Several values sit just past a limit: scale 101 against 100, size 16385 against 16384, font
    // size 513 against 512. NaN needs its own care, because every ordered comparison with it is
    // false and a plain test for too small or too large lets it through. The two track sources
    // show that key values are held to limits too.
    const char* refused[] = {
        "<layout><node position='nan,0'/></layout>",
        "<layout><node position='0,inf'/></layout>",
        "<layout><node rotation='-infinity'/></layout>",
        "<layout><node position='1e8,0'/></layout>",
        "<layout><node scale='nan'/></layout>",
        "<layout><node scale='101'/></layout>",
        "<layout><node scaleX='-1000'/></layout>",
        "<layout><sprite image='a.png' size='16385,10'/></layout>",
        "<layout><text font='f.ttf' fontSize='513'/></layout>",
        "<layout><text font='f.ttf' fontSize='nan'/></layout>",
        "<layout><node name='m'/><timeline><track target='m' property='rotation'><key frame='0' value='nan'/></track></timeline></layout>",
        "<layout><node name='m'/><timeline><track target='m' property='scale'><key frame='0' value='1e6'/></track></timeline></layout>",
        "<layout fps='nan'/>",
    };
    for (const char* source : refused) {
        bb::LayoutDocument doc;
        std::string error;
        EXPECT_FALSE(parse(source, doc, error)) << source;
        EXPECT_FALSE(error.empty()) << source;
    }
    bb::LayoutDocument doc;
    std::string error;
    // The limits themselves are allowed: positions of 1e7 either way, scales of -100 and 100, font
    // size 512, and a size of 16384 by 0.
    ASSERT_TRUE(parse("<layout><node position='-1e7,1e7' scale='-100,100'/>"
                      "<text font='f.ttf' fontSize='512' size='16384,0'/></layout>", doc, error)) << error;
    const std::vector<uint8_t> file = bb::LayoutBinary::write(doc);
    bb::LayoutDocument back;
    // Compiler and reader must agree on the limits: tightening the reader alone would make files
    // the compiler accepts unloadable.
    EXPECT_TRUE(bb::LayoutBinary::read(file.data(), file.size(), back, error)) << error;
}

TEST(LayoutFormat, DamagedFilesAreRefusedAtEveryLength) {
    bb::LayoutDocument doc;
    std::string error;
    ASSERT_TRUE(parse(kEveryKind, doc, error)) << error;
    const std::vector<uint8_t> good = bb::LayoutBinary::write(doc);

    // Every shorter prefix is refused without reading past the data (ASan runs catch that).
    for (size_t n = 0; n < good.size(); ++n) {
        // Each prefix is copied into a vector of its own size. Passing the full buffer with a
        // smaller length would leave valid memory after the cut, and a read too far would go
        // unnoticed.
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
        bb::LayoutDocument out;
        EXPECT_FALSE(bb::LayoutBinary::read(cut.data(), cut.size(), out, error)) << "prefix " << n;
    }
    struct Case { size_t offset; uint8_t value; const char* message; };
    // The offsets follow the file's header: the signature starts at 0, the version at 4 and the
    // string count at 8. A change to the header means changing them here.
    const Case cases[] = {
        {0, 'X', "not a layout file"},
        {4, 9, "version 9"},
        {8, 0xFF, "count larger than the file"},   // string count
    };
    for (const Case& c : cases) {
        // A fresh copy for each case leaves exactly one byte wrong, so the message belongs to that
        // byte.
        std::vector<uint8_t> bad = good;
        bad[c.offset] = c.value;
        bb::LayoutDocument out;
        EXPECT_FALSE(bb::LayoutBinary::read(bad.data(), bad.size(), out, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // One extra byte after a complete document is an error too: the reader has to use up its input
    // exactly.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    bb::LayoutDocument out;
    EXPECT_FALSE(bb::LayoutBinary::read(longer.data(), longer.size(), out, error));
    // Null data with length 0 must be refused by its length, before any byte is looked at.
    EXPECT_FALSE(bb::LayoutBinary::read(nullptr, 0, out, error));
}

}  // namespace
