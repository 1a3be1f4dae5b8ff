// The class binders: what the launch's loadClasses runs, in the order the
// top of the game added them.

#include <gtest/gtest.h>

#include <vector>

#include "game/core/classes.h"

namespace game {
namespace {

std::vector<char>& ran() {
    static std::vector<char> list;
    return list;
}
void bindA() { ran().push_back('a'); }
void bindB() { ran().push_back('b'); }

TEST(ClassBinders, RunInTheOrderAddedEachOnceEveryCall) {
    ran().clear();
    addClassBinder(bindB);
    addClassBinder(bindA);
    addClassBinder(bindB);  // already there: keeps its place
    addClassBinder(nullptr);
    bindClasses();
    EXPECT_EQ(ran(), (std::vector<char>{'b', 'a'}));
    bindClasses();
    EXPECT_EQ(ran(), (std::vector<char>{'b', 'a', 'b', 'a'}));
}

} // namespace
} // namespace game
