#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The content pipeline's rules for one changed source, run outside the build: what a window
// run with --watch uses to bring an edit into the runtime tree at once. The rules and tools are
// the build's (assets/CMakeLists.txt, docs/assets.md):
//
//   layouts/<folder>/<name>.layout.xml   -> <folder>/<name>.csb    (compiled in-process)
//   pictures/<folder>/<name>.svg         -> <folder>/<name>.png    (.jpg.svg -> .jpg)
//   sheets/<folder>/<sheet>/<name>.svg   -> <folder>/<sheet>.plist and .png (the sheet repacked)
//   data/<folder>/<file>                 -> <folder>/<file>        (copied; XML when well formed)
//
// Every output is written through FileUtils, atomically, so the caches that listen for
// writes drop what they held of it; a source that does not build leaves its output untouched.
class ContentPipeline {
public:
    // `sources`: the asset source tree (assets/); `resources`: the runtime tree it builds
    // (build/Resources); `work`: the pipeline's scratch folder (build/assets-work).
    ContentPipeline(std::string sources, std::string resources, std::string work);

    struct Result {
        bool handled = false;              // a source of one of the four rules
        bool built = false;                // the outputs were written
        std::vector<std::string> outputs;  // relative to the runtime tree
        std::string error;                 // when not built: one line, the file and the reason
    };
    // `source` is relative to the source tree ("layouts/game/scene_home.layout.xml"); one that
    // no longer exists is not handled.
    Result rebuild(const std::string& source) const;

    // The folders of the source tree that hold the four rules' sources.
    static std::vector<std::string> sourceFolders();

private:
    Result buildLayout(const std::string& source, const std::string& rest) const;
    Result buildPicture(const std::string& source, const std::string& rest) const;
    Result buildSheet(const std::string& source, const std::string& rest) const;
    Result buildData(const std::string& source, const std::string& rest) const;
    bool drawSheetMembers(const std::string& sheet, const std::string& edited, std::vector<std::string>& pictures,
                          std::string& error) const;
    // Draws one SVG with the shared palette and pieces; false with the line that says why.
    bool renderSvg(const std::string& svg, const std::string& out, std::string& error) const;
    bool install(const std::string& from, const std::string& output, std::string& error) const;
    bool writeOutput(const void* data, size_t size, const std::string& output, std::string& error) const;

    std::string sources_;
    std::string resources_;
    std::string work_;
};
