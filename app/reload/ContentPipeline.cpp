/*
 * Rebuilds the outputs of one edited asset and writes them into the runtime tree. The first folder
 * of the source's path selects a rule, and the rule gets the rest of the path, from which it
 * derives the output name. Layouts are compiled and data is checked in memory, while pictures and
 * sheets go through Python scripts into scratch files that are then installed. All four rules end
 * in the same write step, and a failure before it returns a message with the source's name.
 * Between calls the object holds just its three folder paths, but sheet drawings left in the
 * scratch folder are used again.
 */
#include "app/reload/ContentPipeline.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "app/reload/ToolRun.h"
#include "engine/layout/LayoutCompiler.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"

namespace fs = std::filesystem;

namespace {

// The interpreter the build runs the pipeline's scripts with (Debian's, for python3-pil).
const char* const kPython = "/usr/bin/python3";

bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The size test has to come first: the subtraction is unsigned and would wrap for a text shorter
// than the ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Cuts by length alone, so the caller must have checked the ending with endsWith.
std::string withoutEnd(const std::string& text, const std::string& end) { return text.substr(0, text.size() - end.size()); }

// Paths are later joined with "/", so "assets//" becomes "assets"; a lone "/" stays, as it is the
// root.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// False means the file could not be opened; an empty file is read as an empty text.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// The line of a tool's output that says what went wrong: the first that names an error (the
// drawing library's own, with the reason), else the last one (the script's summary).
std::string reasonIn(const std::string& output) {
    std::istringstream lines(output);
    std::string line, last;
    while (std::getline(lines, line)) {
        // Without its first letter the word matches "Error", "error" and names such as
        // "ValueError".
        if (line.find("rror") != std::string::npos) return line;
        if (!line.empty()) last = line;
    }
    return last.empty() ? "the tool failed without a word" : last;
}

// A dictionary that is not XML would reach the game as an empty one: it stays out, as a
// layout that does not compile does. "" when the text is well formed.
std::string xmlProblem(const std::string& text) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (parsed) return "";
    const auto end = text.begin() + std::min<std::ptrdiff_t>(parsed.offset, static_cast<std::ptrdiff_t>(text.size()));
    const long line = 1 + std::count(text.begin(), end, '\n');
    return "line " + std::to_string(line) + ": not well-formed XML: " + parsed.description();
}

// Handled but not built is how a caller tells a failed source from one that no rule covers, where
// both flags are false.
ContentPipeline::Result failure(const std::string& source, const std::string& why) {
    ContentPipeline::Result result;
    result.handled = true;
    result.error = source + ": " + why;
    return result;
}

}  // namespace

ContentPipeline::ContentPipeline(std::string sources, std::string resources, std::string work)
    : sources_(withoutTrailingSlash(std::move(sources))),
      resources_(withoutTrailingSlash(std::move(resources))),
      work_(withoutTrailingSlash(std::move(work))) {}

// These names must match the prefixes in rebuild(): a folder missing there would be watched but
// its files never handled.
std::vector<std::string> ContentPipeline::sourceFolders() { return {"layouts", "pictures", "sheets", "data"}; }

ContentPipeline::Result ContentPipeline::rebuild(const std::string& source) const {
    // Gone by now: an editor's probe or scratch file (one editor writes "4913" and deletes it).
    std::error_code failed;
    // With the error code, a path that cannot be examined counts as not handled instead of
    // throwing.
    if (!fs::is_regular_file(sources_ + "/" + source, failed)) return {};
    const std::pair<const char*, Result (ContentPipeline::*)(const std::string&, const std::string&) const> rules[] = {
        {"layouts/", &ContentPipeline::buildLayout},
        {"pictures/", &ContentPipeline::buildPicture},
        {"sheets/", &ContentPipeline::buildSheet},
        {"data/", &ContentPipeline::buildData},
    };
    for (const auto& [folder, build] : rules) {
        // The prefix includes its slash, so "database/x" does not match "data/". For
        // "layouts/game/home.layout.xml" the rule gets "game/home.layout.xml" as the rest.
        if (startsWith(source, folder)) return (this->*build)(source, source.substr(std::string(folder).size()));
    }
    return {};
}

ContentPipeline::Result ContentPipeline::buildLayout(const std::string& source, const std::string& rest) const {
    if (!endsWith(rest, ".layout.xml")) return {};
    std::string text, error;
    if (!readFile(sources_ + "/" + source, text)) return failure(source, "cannot be read");
    std::vector<uint8_t> bytes;
    // The whole layout is compiled in memory before anything is written, so an error leaves the
    // old .csb in place.
    if (!bb::LayoutCompiler::compile(text, bytes, error)) return failure(source, error);
    const std::string output = withoutEnd(rest, ".layout.xml") + ".csb";
    if (!writeOutput(bytes.data(), bytes.size(), output, error)) return failure(source, error);
    return {true, true, {output}, ""};
}

ContentPipeline::Result ContentPipeline::buildPicture(const std::string& source, const std::string& rest) const {
    if (!endsWith(rest, ".svg")) return {};
    std::string output = withoutEnd(rest, ".svg");
    // "game/sky.jpg.svg" has become "game/sky.jpg" and keeps that name; "game/star.svg" has become
    // "game/star" and gets ".png".
    if (!endsWith(output, ".png") && !endsWith(output, ".jpg")) output += ".png";
    // Drawn beside the pipeline's other scratch files, then installed in one atomic write.
    const std::string drawn = work_ + "/reload/" + fs::path(output).filename().string();
    std::string error;
    if (!renderSvg(sources_ + "/" + source, drawn, error) || !install(drawn, output, error))
        return failure(source, error);
    return {true, true, {output}, ""};
}

ContentPipeline::Result ContentPipeline::buildSheet(const std::string& source, const std::string& rest) const {
    const fs::path sheet = fs::path(rest).parent_path();   // e.g. game/home
    // A sheet needs a folder above it: "game/home/star.svg" belongs to sheet "game/home", but
    // "home/star.svg" has only "home" and is not handled.
    if (!endsWith(rest, ".svg") || sheet.parent_path().empty()) return {};
    std::vector<std::string> pictures;
    std::string error, output;
    if (!drawSheetMembers(sheet.string(), fs::path(rest).filename().string(), pictures, error))
        return failure(source, error);
    const std::string plist = sheet.string() + ".plist", png = sheet.string() + ".png";
    const fs::path packed = fs::path(work_) / "reload" / sheet.filename();
    std::error_code failed;
    fs::create_directories(packed, failed);
    std::vector<std::string> pack = {kPython, sources_ + "/pipeline/pack_sheet.py"};
    std::string prefix;
    if (readFile(sources_ + "/sheets/" + sheet.string() + "/frame_prefix.txt", prefix)) {
        // Only the first line of the file counts, so a line end saved by an editor does not get
        // into the prefix. With no line end, the whole text is taken.
        pack.insert(pack.end(), {"--prefix", prefix.substr(0, prefix.find_first_of("\r\n"))});
    }
    // The script is given only the plist's path, ahead of the pictures; the sheet's PNG is then
    // expected beside it under the same stem.
    pack.push_back((packed / fs::path(plist).filename()).string());
    pack.insert(pack.end(), pictures.begin(), pictures.end());
    if (!runTool(pack, output)) return failure(source, reasonIn(output));
    // The picture first: the frames read afresh must find the new sheet, not the old one.
    if (!install((packed / fs::path(png).filename()).string(), png, error) ||
        !install((packed / fs::path(plist).filename()).string(), plist, error))
        return failure(source, error);
    // The cached frames are dropped last, when both files are in place. If either install fails,
    // this is not reached.
    bb::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(resources_ + "/" + plist);
    return {true, true, {plist, png}, ""};
}

// The edited picture is drawn again; the others are the build's drawings (drawn now when the
// build has not drawn them, as in a fresh copy of the tree).
bool ContentPipeline::drawSheetMembers(const std::string& sheet, const std::string& edited,
                                       std::vector<std::string>& pictures, std::string& error) const {
    const fs::path members = fs::path(work_) / "sheets" / sheet;
    std::error_code failed;
    // The list comes from the sources, not from the drawings, so a drawing whose SVG was deleted
    // is no longer packed.
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(sources_) / "sheets" / sheet, failed)) {
        if (entry.path().extension() != ".svg") continue;
        const std::string png = (members / entry.path().stem()).string() + ".png";
        // An unedited picture that already has a drawing skips renderSvg, so one edit in a sheet
        // of twenty normally draws one picture.
        if ((entry.path().filename() == edited || !fs::exists(png)) && !renderSvg(entry.path().string(), png, error))
            return false;
        pictures.push_back(png);
    }
    // A directory is listed in no fixed order; sorting gives the packer the same order for the
    // same files.
    std::sort(pictures.begin(), pictures.end());
    return true;
}

ContentPipeline::Result ContentPipeline::buildData(const std::string& source, const std::string& rest) const {
    std::string text, error;
    if (!readFile(sources_ + "/" + source, text)) return failure(source, "cannot be read");
    if (endsWith(rest, ".xml") || endsWith(rest, ".plist")) error = xmlProblem(text);
    // The error is still empty here for other file types and for well-formed XML; otherwise the
    // write is skipped and the old output stays.
    if (!error.empty() || !writeOutput(text.data(), text.size(), rest, error)) return failure(source, error);
    return {true, true, {rest}, ""};
}

bool ContentPipeline::renderSvg(const std::string& svg, const std::string& out, std::string& error) const {
    std::error_code failed;
    fs::create_directories(fs::path(out).parent_path(), failed);
    std::string output;
    if (runTool({kPython, sources_ + "/pipeline/render_svg.py", svg, out, "--css", sources_ + "/art/palette.css",
                 "--pieces", sources_ + "/art/pieces.svg"},
                output))
        return true;
    error = reasonIn(output);
    return false;
}

// The scratch file is read whole before the write starts, so one that cannot be read leaves the
// output as it was.
bool ContentPipeline::install(const std::string& from, const std::string& output, std::string& error) const {
    std::string bytes;
    if (!readFile(from, bytes)) {
        error = "cannot read " + from;
        return false;
    }
    return writeOutput(bytes.data(), bytes.size(), output, error);
}

bool ContentPipeline::writeOutput(const void* data, size_t size, const std::string& output, std::string& error) const {
    bb::FileUtils* files = bb::FileUtils::getInstance();
    const std::string to = resources_ + "/" + output;
    // The folder is made first, since an edit may be the first output in a new one; if that fails,
    // no write is tried.
    if (files->createDirectory(fs::path(to).parent_path().string()) && files->writeDataToFile(data, size, to))
        return true;
    error = "cannot write " + output;
    return false;
}
