#pragma once
#include <string>
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/sprites/SpriteFrame.h"

namespace eng {

// A node that draws one picture: a whole image, a rectangle of one, or a sprite frame.
// Its content size is the picture's size and its anchor the centre. An empty sprite
// (`create()`) draws nothing until it is given a picture. The picture fills the content box.
class Sprite : public Node {
public:
    static Sprite* create();
    // Null (the texture cache logs why) when the image cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Frame from the sprite-frame cache, falling back to the image file of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows `frame` and takes its original size as content size; null is ignored.
    void setSpriteFrame(SpriteFrame* frame);
    // The frame of that name (with the image fallback); an unknown name keeps the picture.
    void setSpriteFrame(const std::string& name);
    // The picture as a frame (a new one when the sprite was not given a frame).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // The whole image; an image that cannot be loaded keeps the picture.
    void setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }

    // A rectangle of the current texture in pixels (origin top-left); sets the content size.
    void setTextureRect(const Rect& rect) { setTextureRect(rect, false); }
    void setTextureRect(const Rect& rect, bool rotated);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rotated; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    Sprite() = default;

private:
    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;
    Rect _rect;
    bool _rotated = false;
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace eng
