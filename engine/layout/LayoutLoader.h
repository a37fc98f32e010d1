#pragma once
#include <memory>
#include <string>
#include "engine/layout/LayoutData.h"

namespace eng {

class Node;
class Timeline;

// Builds node trees and timelines from layout files (docs/layout-format.md). Each file is
// parsed once and kept, keyed by its full path, until purgeCache() or until FileUtils forgets
// its lookups (FileUtils::lookupGeneration()); failures are not kept.
// Main thread only; needs a live Director.
class LayoutLoader {
public:
    // The layout's root node, autoreleased; null, with one log line naming the file and the
    // fault, for a missing or invalid file (nested layouts included).
    static Node* createNode(const std::string& file);
    // A new timeline of the layout, autoreleased, to run on a root made by createNode. A valid
    // layout without a timeline gives an empty one (duration 0); null, with one log line, for
    // a missing or invalid file.
    static Timeline* createTimeline(const std::string& file);

    // The parsed file, quietly: null with `error` set when it is missing or invalid.
    static std::shared_ptr<const LayoutFile> loadFile(const std::string& file, std::string& error);
    // The full path a layout name resolves to through the search paths ("" when missing).
    static std::string resolve(const std::string& file);
    static void purgeCache();
};

}  // namespace eng
