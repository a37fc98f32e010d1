#include "data/ILocalized.h"
#include "data/Localization.h"

// Never creates the manager: an element outliving it has nothing to leave.
ILocalized::~ILocalized() {
    if (Localization::hasInstance()) Localization::getInstance()->unregisterLocalized(this);
}
