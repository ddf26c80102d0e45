#pragma once
// Checks a runtime asset tree against the required-name tables (docs/assets.md): files found
// through the game's search paths, layout children and animations, sheet frames, and the
// pictures that dictionaries and layouts name. Every problem is one line in problems().
#include "engine/layout/LayoutDocument.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class AssetChecker {
public:
    explicit AssetChecker(const std::string& root);

    bool checkTable(const std::string& tablePath);   // false when a line fails or is not understood
    bool checkAllLayouts();                          // every .csb in the tree names what exists
    const std::vector<std::string>& problems() const { return problems_; }

private:
    bool checkLine(const std::string& where, const std::vector<std::string>& words);
    bool checkLayoutLine(const std::string& where, const std::vector<std::string>& words);
    bool checkDictionary(const std::string& where, const std::string& file);
    bool checkKeys(const std::string& where, const std::vector<std::string>& words);
    bool checkPatternFrames(const std::string& where, const std::vector<std::string>& words);
    bool checkLayoutPictures(const std::string& file, const bb::LayoutDocument& doc);
    bool pictureExists(const std::string& name, bool frame) const;
    const bb::LayoutDocument* layout(const std::string& file);
    void loadSheets();
    bool problem(const std::string& where, const std::string& what);

    std::string root_;
    std::map<std::string, std::set<std::string>> sheetFrames_;   // sheet plist path -> frames
    std::set<std::string> allFrames_;
    std::map<std::string, std::unique_ptr<bb::LayoutDocument>> layouts_;
    std::vector<std::string> problems_;
};
