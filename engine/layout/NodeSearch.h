#pragma once
#include <string>

namespace eng {

class Node;

// The first node called `name` in the tree under `root`, `root` itself included, searched
// depth-first in child order (a child's whole subtree before its next sibling). Null when no
// node has that name or `root` is null.
Node* seekNodeByName(Node* root, const std::string& name);

}  // namespace eng
