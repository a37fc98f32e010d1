/*
 * Walks the tree recursively in pre-order, testing a node before its children, and unwinds at the
 * first match.
 */
#include "engine/layout/NodeSearch.h"
#include "engine/scene/Node.h"

namespace eng {

Node* seekNodeByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren()) {
        if (Node* found = seekNodeByName(child, name)) return found;
    }
    return nullptr;
}

}  // namespace eng
