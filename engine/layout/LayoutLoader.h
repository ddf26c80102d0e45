#pragma once
// Builds node trees and timelines from layout files (.csb, docs/layout-format.md), found
// through the search paths by their bare name ("scene_home.csb").
//
//   Node* root = LayoutLoader::createNode("scene_home.csb");        // autoreleased, or null
//   Timeline* timeline = LayoutLoader::createTimeline("scene_home.csb");
//
// A file is read and checked once, then kept in its parsed form: building a cached layout
// again does no file work and no parsing. The sprite sheets a layout names are added to the
// sprite-frame cache before its nodes are built. A missing or malformed file gives null and
// one log line. A picture that cannot be loaded leaves a plain node in its place (same name,
// same place) so that the rest of the tree still works.
#include "engine/layout/LayoutDocument.h"

#include <memory>
#include <string>

namespace bb {

class Node;
class Timeline;

class LayoutLoader {
public:
    static Node* createNode(const std::string& file);
    static Timeline* createTimeline(const std::string& file);

    // The parsed form of a file (cached); null when the file is missing or malformed.
    static std::shared_ptr<const LayoutDocument> loadDocument(const std::string& file);
    // A node tree from a parsed document (the sheets are loaded first).
    static Node* createNodeFromDocument(const LayoutDocument& document);
    // The pictures of the layout (its sheets' and its nodes' own) asked for ahead
    // (TextureCache::prefetch), for a dialog that opens later in the scene's life.
    static void prefetchPictures(const std::string& file);
    static std::vector<std::string> sheetsOf(const std::string& file);   // plists; empty when unreadable
    static void purgeCache();   // tests, and when files change on disk
};

}  // namespace bb
