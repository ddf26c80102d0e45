/*
 * Checks that a resource folder holds what a table of requirements and the layout files in it
 * refer to. The constructor points the shared FileUtils at the folder and indexes the frames of
 * its sprite sheets once; the checks look names up in both, so they rely on that setup staying in
 * place. A table goes line by line to the check its first word selects, while the layout walk
 * visits every .csb file it finds under the root. Failures are collected through problem(), and
 * the checks mostly carry on after one, so a single run can report many.
 */
#include "AssetChecker.h"

#include "engine/layout/LayoutBinary.h"
#include "engine/resources/FileUtils.h"
#include "minigame3/FrameNamePattern.h"

#include <pugixml.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The game's search paths, in the order the game appends them after the root.
const char* const kSearchPaths[] = {"game", "res", "sound", "equipments", "minigame1", "minigame2", "minigame3"};

// Splits at runs of whitespace, so a blank line gives no words and a name containing a space
// cannot be written in the table.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::char_traits<char>::length(tail);
    // The length test has to come first: with a string shorter than the tail, the unsigned
    // subtraction would wrap around.
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The order must follow the numeric values of LayoutNodeKind, which index the array directly.
// These are also the words a table line uses for a node's kind.
const char* kindName(bb::LayoutNodeKind k) {
    static const char* names[] = {"node", "sprite", "button", "image", "text"};
    return names[int(k)];
}

// Goes down one level per part: "menu/button" takes the root's first child named menu, then that
// node's first child named button. The result points into the document and lives only as long as
// it does.
const bb::LayoutNodeData* childAtPath(const bb::LayoutNodeData& root, const std::string& path) {
    const bb::LayoutNodeData* at = &root;
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        const bb::LayoutNodeData* next = nullptr;
        for (const auto& c : at->children)
            if (c.name == part) { next = &c; break; }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

// Depth first: a child's whole subtree is searched before its next sibling, and with duplicate
// names the first in that order wins. The starting node itself is not compared.
const bb::LayoutNodeData* findByName(const bb::LayoutNodeData& n, const std::string& name) {
    for (const auto& c : n.children) {
        if (c.name == name) return &c;
        if (const auto* deeper = findByName(c, name)) return deeper;
    }
    return nullptr;
}

// Collects every <string> value of a plist dictionary file (keys are not values).
void collectStrings(const pugi::xml_node& node, std::vector<std::string>& out) {
    for (pugi::xml_node c : node.children()) {
        if (!std::strcmp(c.name(), "string")) out.push_back(c.text().get());
        else collectStrings(c, out);
    }
}

}  // namespace

AssetChecker::AssetChecker(const std::string& root) : root_(fs::absolute(root).lexically_normal().string()) {
    auto* files = bb::FileUtils::getInstance();
    files->setResourceRoot(root_);
    // Clears the list first, so that a picture is found only where the paths below would find it.
    files->setSearchPaths({});
    for (const char* p : kSearchPaths) files->addSearchPath(p);
    loadSheets();
}

// Always returns false, so that a caller can record and fail in one statement, as "return
// problem(...)" or "ok = problem(...)".
bool AssetChecker::problem(const std::string& where, const std::string& what) {
    problems_.push_back(where + ": " + what);
    return false;
}

void AssetChecker::loadSheets() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".plist") continue;
        pugi::xml_document xml;
        if (!xml.load_file(it->path().c_str())) continue;
        pugi::xml_node dict = xml.child("plist").child("dict");
        pugi::xml_node frames;
        bool hasTexture = false;
        // In a plist dictionary keys and values are siblings in turn, so the value of "frames" is
        // the element right after its key. Without that key, frames stays a null node whose name
        // is empty, and the test below skips the file.
        for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
            if (!std::strcmp(k.text().get(), "texture")) hasTexture = true;
            if (!std::strcmp(k.text().get(), "frames")) frames = k.next_sibling();
        }
        if (!hasTexture || std::strcmp(frames.name(), "dict")) continue;  // not a sheet
        // The canonical path is the map key, so that a sheet reached through a search path, a link
        // or ".." is still found. Lookups have to convert their path in the same way.
        auto& names = sheetFrames_[fs::weakly_canonical(it->path()).string()];
        for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
            names.insert(k.text().get());
            allFrames_.insert(k.text().get());
        }
    }
}

// Reads a layout once and keeps it; the returned pointer belongs to the cache. A failure is cached
// as null too, so the reader's error is recorded once per spelling of the name. A file that gives
// no bytes records nothing here, which leaves the report to the caller.
const bb::LayoutDocument* AssetChecker::layout(const std::string& file) {
    auto found = layouts_.find(file);
    if (found != layouts_.end()) return found->second.get();
    std::unique_ptr<bb::LayoutDocument> doc;
    std::vector<uint8_t> bytes = bb::FileUtils::getInstance()->getDataFromFile(file);
    if (!bytes.empty()) {
        doc = std::make_unique<bb::LayoutDocument>();
        std::string error;
        if (!bb::LayoutBinary::read(bytes.data(), bytes.size(), *doc, error)) {
            problem(file, error);
            doc.reset();
        }
    }
    return (layouts_[file] = std::move(doc)).get();
}

// With frame set, only a sheet frame counts, even if a file of that name exists. Otherwise either
// will do.
bool AssetChecker::pictureExists(const std::string& name, bool frame) const {
    if (frame) return allFrames_.count(name) > 0;
    return bb::FileUtils::getInstance()->isFileExist(name) || allFrames_.count(name) > 0;
}

bool AssetChecker::checkTable(const std::string& tablePath) {
    std::ifstream in(tablePath);
    if (!in) return problem(tablePath, "cannot read the table");
    bool ok = true;
    std::string line;
    // Skipped lines are counted too, so the number in a message matches the line in the table.
    for (int number = 1; std::getline(in, line); ++number) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::vector<std::string> words = splitWords(line);
        if (words.empty()) continue;
        if (!checkLine(tablePath + ":" + std::to_string(number), words)) ok = false;
    }
    return ok;
}

// Both the verb and the word count must fit; a known verb with the wrong number of words ends at
// the last line as not understood. Needs at least one word, which checkTable ensures by skipping
// blank lines.
bool AssetChecker::checkLine(const std::string& where, const std::vector<std::string>& words) {
    const std::string& verb = words[0];
    if (verb == "file" && words.size() == 2) {
        if (!bb::FileUtils::getInstance()->isFileExist(words[1]))
            return problem(where, words[1] + " is not found through the search paths");
        return true;
    }
    if (verb == "frame" && words.size() == 3) {
        std::string sheet = bb::FileUtils::getInstance()->fullPathForFilename(words[1]);
        if (sheet.empty()) return problem(where, "sheet " + words[1] + " is not found");
        auto it = sheetFrames_.find(fs::weakly_canonical(sheet).string());
        // The file exists but was not indexed, for instance a plist without a "texture" key.
        if (it == sheetFrames_.end()) return problem(where, words[1] + " is not a sprite sheet");
        if (!it->second.count(words[2])) return problem(where, "sheet " + words[1] + " has no frame " + words[2]);
        return true;
    }
    if (verb == "dictionary" && words.size() == 2) return checkDictionary(where, words[1]);
    if (verb == "keys" && words.size() >= 3) return checkKeys(where, words);
    if (verb == "frames" && words.size() == 6) return checkPatternFrames(where, words);
    if (verb == "layout" && words.size() >= 4) return checkLayoutLine(where, words);
    return problem(where, "not understood (see docs/assets.md)");
}

// checkLine guarantees the four words read here. "child" follows an exact path from the root,
// while "find" accepts the name at any depth; both take an optional fifth word for the expected
// kind.
bool AssetChecker::checkLayoutLine(const std::string& where, const std::vector<std::string>& words) {
    const std::string& file = words[1];
    const std::string& what = words[2];
    const std::string& name = words[3];
    const bb::LayoutDocument* doc = layout(file);
    if (!doc) return problem(where, file + " is missing or not a layout file");
    if (what == "animation" && words.size() == 4) {
        if (!doc->findAnimation(name)) return problem(where, file + " has no animation \"" + name + "\"");
        return true;
    }
    if ((what == "child" || what == "find") && words.size() <= 5) {
        const bb::LayoutNodeData* node = what == "child" ? childAtPath(doc->root, name) : findByName(doc->root, name);
        if (!node) return problem(where, file + " has no child \"" + name + "\"");
        if (words.size() == 5 && words[4] != kindName(node->kind))
            return problem(where, file + ": \"" + name + "\" is a " + kindName(node->kind) + ", not a " + words[4]);
        return true;
    }
    return problem(where, "not understood (see docs/assets.md)");
}

bool AssetChecker::checkDictionary(const std::string& where, const std::string& file) {
    std::string path = bb::FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) return problem(where, file + " is not found through the search paths");
    pugi::xml_document xml;
    if (!xml.load_file(path.c_str()) || !xml.child("plist")) return problem(where, file + " is not a plist dictionary");
    std::vector<std::string> strings;
    collectStrings(xml.child("plist"), strings);
    bool ok = true;
    // Only strings ending in .png or .jpg, in lower case, are taken for picture names; other text
    // passes unchecked.
    for (const auto& s : strings)
        // A name with a '%' is a frame-name pattern; "frames" lines check what it gives.
        if ((endsWith(s, ".png") || endsWith(s, ".jpg")) && s.find('%') == std::string::npos && !pictureExists(s, false))
            ok = problem(where, file + " names " + s + ", which is neither a file nor a sheet frame");
    return ok;
}

bool AssetChecker::checkKeys(const std::string& where, const std::vector<std::string>& words) {
    const std::string& file = words[1];
    // A missing file is reported once here, before its keys are looked at.
    if (!bb::FileUtils::getInstance()->isFileExist(file)) return problem(where, file + " is not found through the search paths");
    const bb::ValueMap dictionary = bb::FileUtils::getInstance()->getValueMapFromFile(file);
    bool ok = true;
    for (size_t i = 2; i < words.size(); ++i)
        if (!dictionary.count(words[i])) ok = problem(where, file + " has no key \"" + words[i] + "\"");
    return ok;
}

// Words 2 to 5 are keys of the dictionary, not values: they name the entries that hold the sheet,
// the name pattern, and the first and last number.
bool AssetChecker::checkPatternFrames(const std::string& where, const std::vector<std::string>& words) {
    const std::string& file = words[1];
    const bb::ValueMap dictionary = bb::FileUtils::getInstance()->getValueMapFromFile(file);
    // Gives null for an absent key; otherwise the pointer leads into dictionary, which must stay
    // alive and unchanged while it is used.
    auto read = [&](const std::string& key) -> const bb::Value* {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? nullptr : &it->second;
    };
    const bb::Value* sheetName = read(words[2]);
    const bb::Value* pattern = read(words[3]);
    const bb::Value* first = read(words[4]);
    const bb::Value* last = read(words[5]);
    if (!sheetName || !pattern || !first || !last)
        return problem(where, file + " lacks one of " + words[2] + " " + words[3] + " " + words[4] + " " + words[5]);
    // Must come before names() expands the pattern: the text comes from a data file, and one
    // without exactly one integer conversion would not match the number put into it.
    if (!PG::FrameNamePattern::isSafe(pattern->asString()))
        return problem(where, file + ": " + words[3] + " \"" + pattern->asString() + "\" is not a pattern with one integer conversion");
    std::vector<std::string> names = PG::FrameNamePattern::names(pattern->asString(), first->asInt(), last->asInt());
    if (names.empty()) return problem(where, file + ": " + words[4] + ".." + words[5] + " gives no frames");
    std::string sheet = bb::FileUtils::getInstance()->fullPathForFilename(sheetName->asString());
    // A sheet that cannot be resolved is treated like one that was never indexed, so both end in
    // the same message.
    auto frames = sheet.empty() ? sheetFrames_.end() : sheetFrames_.find(fs::weakly_canonical(sheet).string());
    if (frames == sheetFrames_.end()) return problem(where, file + ": " + sheetName->asString() + " is not a sprite sheet");
    bool ok = true;
    for (const std::string& name : names)
        if (!frames->second.count(name)) ok = problem(where, "sheet " + sheetName->asString() + " has no frame " + name);
    return ok;
}

bool AssetChecker::checkLayoutPictures(const std::string& file, const bb::LayoutDocument& doc) {
    bool ok = true;
    auto* files = bb::FileUtils::getInstance();
    for (const auto& sheet : doc.sheets)
        if (!files->isFileExist(sheet)) ok = problem(file, "sheet " + sheet + " is not found");
    // Walks the tree with a stack of its own instead of recursion. The pointers lead into doc,
    // which does not change meanwhile.
    std::vector<const bb::LayoutNodeData*> stack{&doc.root};
    while (!stack.empty()) {
        const bb::LayoutNodeData* n = stack.back();
        stack.pop_back();
        // A node may leave any of its three pictures empty. frameSource applies to them together:
        // when set, a loose file of that name is not enough.
        for (const std::string* picture : {&n->image, &n->pressed, &n->disabled})
            if (!picture->empty() && !pictureExists(*picture, n->frameSource))
                ok = problem(file, "\"" + n->name + "\" names " + *picture + (n->frameSource ? ", which no sheet holds" : ", which is not found"));
        if (n->kind == bb::LayoutNodeKind::Text && !files->isFileExist(n->font))
            ok = problem(file, "\"" + n->name + "\" uses the font " + n->font + ", which is not found");
        for (const auto& c : n->children) stack.push_back(&c);
    }
    // Only Frame tracks carry picture names in their keys. A sheet frame or a file is accepted
    // there, whatever the target node's own source is.
    for (const auto& t : doc.tracks)
        if (t.property == bb::LayoutProperty::Frame)
            for (const auto& k : t.keys)
                if (!pictureExists(k.name, false))
                    ok = problem(file, "track \"" + t.target + "\" shows " + k.name + ", which is not found");
    return ok;
}

bool AssetChecker::checkAllLayouts() {
    bool ok = true;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".csb") continue;
        // The full path keeps files of the same name in different folders apart. It is also a
        // different cache key from the short name in a table, so such a layout may be read twice.
        std::string file = it->path().string();
        const bb::LayoutDocument* doc = layout(file);
        // For a file the reader rejects, this comes in addition to the reader's own error, which
        // layout() recorded on the first read.
        if (!doc) ok = problem(file, "not a layout file");
        else if (!checkLayoutPictures(it->path().filename().string(), *doc)) ok = false;
    }
    return ok;
}
