#pragma once
#include <functional>

namespace eng {
class Node;
class SkeletonAnimation;
}  // namespace eng

// The cover a scene shows over itself while it changes: a full-screen layout with a piglet
// and a text. Not a node: a plain object owned by the scene, whose layout it adds to the
// scene's layer. A scene closes it before leaving and opens it after entering.
class LoadingScreen {
public:
    static constexpr const char* LAYOUT_FILE = "new/Scene/LoadingScene.csb";

    // Set by reset() and read nowhere else: a tip picture index and an image-show value.
    static int _tipImageIndex;
    static int _imageShow;

    LoadingScreen() = default;
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    // Loads the layout hidden and adds it to `layer` at `z`, with the piglet playing "show".
    // False (one log line) without a layer or when the layout cannot be read.
    bool init(eng::Node* layer, int z);
    // Makes the cover visible at full opacity; `flag` has no effect.
    void reset(bool newImage, int imageShow, bool flag);
    // Visible, 1.5 s, hidden, then `then` (the scene change).
    void close(std::function<void()> then);
    // Visible, the piglet and the text fade out over 0.8 s; after 1.0 s hidden, then `then`.
    void open(std::function<void()> then);
    // Visible whatever the flag.
    void setState(bool flag);

    eng::Node* getRoot() const { return _root; }
    eng::SkeletonAnimation* getPiglet() const { return _piglet; }
    eng::Node* getLabel() const { return _label; }

private:
    // Shows the cover, waits `delay`, hides it and calls `then`. Without a cover (its layout
    // could not be read) `then` runs at once, so the scene change still happens.
    void hideAfter(float delay, std::function<void()> then);

    eng::Node* _root = nullptr;
    eng::SkeletonAnimation* _piglet = nullptr;
    eng::Node* _label = nullptr;
};
