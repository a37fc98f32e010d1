#pragma once
#include <string>
#include <vector>
#include "engine/layout/LayoutData.h"

namespace eng {

class Node;

// Turns one layout file's definition into nodes, nested layouts included. One builder per
// createNode call, so that a layout that includes itself (directly or not) is caught.
class LayoutNodeBuilder {
public:
    // The autoreleased root; null with `error` set for a missing or invalid file, a nested
    // layout that fails, or a layout that includes itself.
    static Node* build(const std::string& file, std::string& error);

private:
    LayoutNodeBuilder() = default;
    Node* buildFile(const std::string& file);
    Node* buildNode(const LayoutNodeDef& def);
    Node* buildProjectNode(const LayoutNodeDef& def);
    bool addChildren(Node* parent, const LayoutNodeDef& def);

    std::vector<std::string> _openFiles;  // full paths being built, outermost first
    std::string _error;
};

}  // namespace eng
