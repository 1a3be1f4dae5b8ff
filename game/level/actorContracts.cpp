/*
 * Holds the shared debris list, the display tags, the two kind tables and the zombie step, which
 * other code reaches through references.
 */
#include "game/level/actorContracts.h"

namespace game {

std::vector<DebrisPiece> debris;

void setStaticFlag(eng::DisplayObject& object, bool isStatic) {
    DisplayTags tags;
    // Assigning data replaces everything in it, so the old tags are copied first to keep a saw's
    // damage.
    if (const DisplayTags* old = tagsOf(object)) tags = *old;
    tags.isStatic = isStatic;
    object.data = tags;
}

// Null for empty data or another type; the pointer looks into the object's own data.
const DisplayTags* tagsOf(const eng::DisplayObject& object) { return std::any_cast<DisplayTags>(&object.data); }

std::map<std::string, ActorKind>& actorKinds() {
    static std::map<std::string, ActorKind> kinds;
    return kinds;
}

void declareActorKind(ActorKind kind) {
    std::string type = kind.type;
    actorKinds()[type] = std::move(kind);
}

std::map<std::string, ZombieKind>& zombieKinds() {
    static std::map<std::string, ZombieKind> kinds;
    return kinds;
}

void declareZombieKind(ZombieKind kind) {
    std::string type = kind.type;
    zombieKinds()[type] = std::move(kind);
}

std::function<void(Zombie&, Brain&)>& zombieTick() {
    static std::function<void(Zombie&, Brain&)> tick;
    return tick;
}

} // namespace game
