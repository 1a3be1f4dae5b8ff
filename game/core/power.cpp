// Power: a hat's stats and hooks, every missing hook filled with nothing().

#include "game/core/power.h"

namespace game {

// Callers can run the hooks of the result without testing them first, since each empty one is
// replaced here. Without stats the Power keeps its default ones.
std::shared_ptr<Power> Power::create(int id, std::optional<PowerStats> stats, PowerEvents events,
                                     std::function<void()> recurring) {
    auto p = std::make_shared<Power>();
    p->id = id;
    if (stats) p->stats = *stats;
    if (!events.zombieDeath) events.zombieDeath = [](Zombie&) {};
    if (!events.levelEnd) events.levelEnd = nothing;
    if (!events.brainCollision) events.brainCollision = nothing;
    p->events = std::move(events);
    p->recurring = recurring ? std::move(recurring) : std::function<void()>(nothing);
    return p;
}

// One set stat among these six is enough; hooks play no part in the answer.
bool Power::changesBody() const {
    return stats.density || stats.friction || stats.bounce || stats.lindamp || stats.angdamp || stats.size;
}

} // namespace game
