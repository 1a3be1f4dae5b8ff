#include "game/worldObjects/worldObjectKinds.h"

namespace game {

void registerWorldObjectKinds() {}

} // namespace game
