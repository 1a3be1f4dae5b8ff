/*
 * Collects start-up functions in a list without duplicates and runs them on request.
 */
#include "game/core/classes.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {
std::vector<ClassBinder>& binders() {
    static std::vector<ClassBinder> list;
    return list;
}
} // namespace

void addClassBinder(ClassBinder binder) {
    auto& list = binders();
    // Null is dropped here, so bindClasses can call each entry unchecked.
    if (binder && std::find(list.begin(), list.end(), binder) == list.end()) list.push_back(binder);
}

void bindClasses() {
    // A binder must not add another one during this loop, as growing the vector would invalidate
    // its iterators.
    for (ClassBinder binder : binders()) binder();
}

} // namespace game
