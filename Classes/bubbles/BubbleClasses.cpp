#include "bubbles/BubbleClasses.h"
#include "bubbles/BubbleBossChild.h"
#include "bubbles/BubbleSimple.h"
#include "bubbles/SpawnManager.h"

// Each bubble and overlay class adds its line here: the type and its createInstance.
void registerBubbleClasses(SpawnManager& manager) {
    manager.registerBubbleClass(BubbleType::Simple, &BubbleSimple::createInstance);
    manager.registerBubbleClass(BubbleType::BossChild, &BubbleBossChild::createInstance);
}
