#include "engine/layout/LayoutLoader.h"
#include <map>
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/LookupBoundCache.h"
#include "engine/layout/LayoutNodeBuilder.h"
#include "engine/layout/LayoutParser.h"
#include "engine/layout/Timeline.h"

namespace eng {

namespace {
// Full path to parsed file, for the whole process: every level run builds the same screens.
// Layout files ship read-only; the entries are dropped whenever the file lookups are forgotten
// (new search paths, a file written through FileUtils, another FileUtils instance), so a name
// that now resolves elsewhere, or a file written since, is read again.
std::map<std::string, std::shared_ptr<const LayoutFile>>& cache() {
    static LookupBoundCache<std::map<std::string, std::shared_ptr<const LayoutFile>>> parsed;
    return parsed.get();
}
}  // namespace

std::string LayoutLoader::resolve(const std::string& file) {
    return file.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(file);
}

std::shared_ptr<const LayoutFile> LayoutLoader::loadFile(const std::string& file, std::string& error) {
    const std::string path = resolve(file);
    if (path.empty()) {
        error = "file not found";
        return nullptr;
    }
    auto cached = cache().find(path);
    if (cached != cache().end()) return cached->second;
    std::string text;
    if (!FileUtils::getInstance()->getContents(path, text)) {
        error = "cannot read the file";
        return nullptr;
    }
    auto parsed = std::make_shared<LayoutFile>();
    if (!LayoutParser::parse(text, *parsed, error)) return nullptr;
    cache()[path] = parsed;
    return parsed;
}

Node* LayoutLoader::createNode(const std::string& file) {
    std::string error;
    Node* root = LayoutNodeBuilder::build(file, error);
    if (!root) log("LayoutLoader: \"%s\": %s", file.c_str(), error.c_str());
    return root;
}

Timeline* LayoutLoader::createTimeline(const std::string& file) {
    std::string error;
    std::shared_ptr<const LayoutFile> layout = loadFile(file, error);
    if (!layout) {
        log("LayoutLoader: \"%s\": %s", file.c_str(), error.c_str());
        return nullptr;
    }
    if (!layout->timeline) return Timeline::create(std::make_shared<const TimelineDef>());
    // Shares ownership of the whole file, so the cache may be purged while the timeline runs.
    return Timeline::create(std::shared_ptr<const TimelineDef>(layout, &*layout->timeline));
}

void LayoutLoader::purgeCache() { cache().clear(); }

}  // namespace eng
