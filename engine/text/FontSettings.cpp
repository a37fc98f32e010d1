/*
 * Defines the one shared font family, Latin until the game sets another.
 */
#include "engine/text/FontSettings.h"

namespace eng {

FontFamily FontSettings::_family = FontFamily::Latin;

}  // namespace eng
