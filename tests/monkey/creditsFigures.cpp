/*
 * Collects the display objects of the credits figures in worldActors that are neither dead nor
 * removed, for flings to aim at; the cast passes over other kinds of actor.
 */
#include "game/core/globals.h"
#include "game/scenes/creditsZombie.h"
#include "tests/monkey/monkey.h"

namespace monkey {

std::vector<std::shared_ptr<eng::DisplayObject>> standingCreditsFigures() {
    std::vector<std::shared_ptr<eng::DisplayObject>> out;
    for (const auto& a : game::worldActors)
        if (auto* f = dynamic_cast<game::CreditsZombie*>(a.get()); f && !f->dead && f->displayObject &&
                                                                    !f->displayObject->removed())
            out.push_back(f->displayObject);
    return out;
}

} // namespace monkey
