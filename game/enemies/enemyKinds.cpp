#include "game/enemies/enemyKinds.h"

namespace game {

void registerEnemyKinds() {}

} // namespace game
