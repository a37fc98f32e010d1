#pragma once
#include <functional>
#include <string>
#include "engine/ui/Widget.h"

namespace eng::ui {

// A horizontal slider: the track image (its size is the widget's), the progress image drawn
// from the left up to the percent, and a thumb at the percent with normal, pressed and
// disabled images. Pressing on the track or the thumb moves the thumb under the finger, and
// dragging follows it; the listener hears ON_PERCENTAGE_CHANGED each time the value changes.
class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using ccSliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    static Slider* create(const std::string& track, const std::string& thumb,
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);

    // Clamped to 0..max percent; does not call the listener.
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return _maxPercent; }

    void addEventListener(ccSliderCallback callback) { _callback = std::move(callback); }

    // The track's box or the thumb's.
    bool hitTest(const Vec2& worldPoint) const override;
    // The thumb's centre in the slider's local space.
    Vec2 getThumbPosition() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    Slider() = default;
    Size getVirtualRendererSize() const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    void followTouch(const Vec2& worldPoint);
    void notify(EventType type);
    Rect thumbBox() const;
    SpriteFrame* thumbFrame() const;

    RefPtr<SpriteFrame> _track;
    RefPtr<SpriteFrame> _progress;
    RefPtr<SpriteFrame> _thumbNormal;
    RefPtr<SpriteFrame> _thumbPressed;
    RefPtr<SpriteFrame> _thumbDisabled;
    ccSliderCallback _callback;
    int _percent = 0;
    int _maxPercent = 100;
};

}  // namespace eng::ui
