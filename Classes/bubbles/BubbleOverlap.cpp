/*
 * Ties an overlay to its host and later undoes the tie.
 */
#include "bubbles/BubbleOverlap.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"

bool BubbleOverlap::initWithKind(BubbleKind newKind, BubbleSprite* newHost) {
    kind = newKind;
    // Set before initSprite, which may read the host's colour.
    host = newHost;
    return initSprite();
}

void BubbleOverlap::onDetach() {
    if (host) {
        // Must come before the host pointer is cleared.
        if (host->overlay) BubbleSprite::leaveSceneForPool(host->overlay);
        host->overlay = nullptr;
    }
    host = nullptr;
    SpawnManager::getInstance()->returnBubbleOverlap(this);
}
