#pragma once
#include "bubbles/BubbleSprite.h"

// The plain coloured bubble (type 1), and the pattern every bubble class follows: init()
// builds the image once per object, initSprite() sets up each use.
class BubbleSimple : public BubbleSprite {
public:
    static BubbleSprite* createInstance();

    bool init() override;
    bool isMovable() const override { return true; }
    // A kind with colour None takes a colour from the level's "random_bubbles" weights.
    bool initSprite() override;
    void changeColor(BubbleColor color) override;
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;
    void updateImage();

    // Pop sound of an explosion order 0..5 ("" for 0 and out of range).
    static const char* getPopSound(int order);
    // Burst particles of a colour ("" for None).
    static const char* getExplodeParticle(BubbleColor color);

protected:
    BubbleSimple() = default;

private:
    void popAndDestroy(const char* sound, bool withParticles);
};
