// A few seeds of the monkey through the real game, from a new player's start
// and from a rich save; the long runs are monkey_run's (see the README).

#include <gtest/gtest.h>

#include <ostream>

#include "tests/monkey/monkey.h"

namespace {

struct Case {
    uint32_t seed;
    monkey::StartSave save;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "seed " << c.seed << ", " << monkey::saveName(c.save) << " save"; }

class Monkey : public ::testing::TestWithParam<Case> {};

TEST_P(Monkey, PlaysWithoutFault) {
    monkey::Options o;
    o.seed = GetParam().seed;
    o.save = GetParam().save;
    o.virtualMinutes = 3;
    const monkey::Result r = monkey::run(o);
    EXPECT_TRUE(r.passed) << r.failure;
    // It got somewhere: into a level, and out of one through the relay.
    EXPECT_GT(r.stats.levelsStarted, 0);
    EXPECT_GT(r.stats.entered.count("dummyScene") ? r.stats.entered.at("dummyScene") : 0, 1);
}

TEST(MonkeyClosing, DuringTheFadeIntoALevel) {
    monkey::Options o;
    o.seed = 7046;
    o.save = monkey::StartSave::Rich;
    o.virtualMinutes = 1;
    o.closeDuringChangeTo = "level";
    const monkey::Result r = monkey::run(o);  // a crash here is the fault
    EXPECT_TRUE(r.passed) << r.failure;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey,
                         ::testing::Values(Case{1, monkey::StartSave::Fresh}, Case{2, monkey::StartSave::Rich},
                                           Case{3, monkey::StartSave::Fresh}, Case{4, monkey::StartSave::Rich}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::string(monkey::saveName(i.param.save)) + "Seed" + std::to_string(i.param.seed);
                         });

} // namespace
