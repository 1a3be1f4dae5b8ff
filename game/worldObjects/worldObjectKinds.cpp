#include "game/worldObjects/worldObjectKinds.h"

// Every header of this folder that declares a kind: made at configure time.
#include "declaredKinds.inc"

namespace game {

void registerWorldObjectKinds() {
    for (ActorKind (*declaration)() : worldObjects::kDeclaredKinds) declareActorKind(declaration());
}

}  // namespace game
