/*
 * Pins down the order in which art frames are numbered. One test feeds pairs of names to the
 * comparison in both directions, and the other sorts a shuffled list with and without a name
 * forced to the front. Frame numbers follow from this order, so a change that breaks either test
 * renumbers frames.
 */
#include "tools/art/frameOrder.h"

#include <gtest/gtest.h>

using artbake::frameNameLess;
using artbake::numberFrames;

TEST(FrameOrder, ComparesDigitRunsByValueAndBytesOtherwise) {
    struct Case {
        const char* a;
        const char* b;
    };
    // Each pair is in order: a sorts strictly before b.
    const Case cases[] = {
        {"hat_2_NinjaMask", "hat_10_ToadyHat"},      // unpadded numbers by value
        {"hat_36_Microwave", "hat_38_CatEars"},
        {"brain_LookR", "brain_angry"},              // upper case before lower case
        {"Pause_Button_04_TheLab", "Pause_Button__05_MainMenu"},  // digit before "_"
        {"LS_Level_012", "LS_Level_Button"},         // digits before letters
        {"Toady_Arm", "lab button0001"},
        {"lab button0001", "lab button0024"},
        {"coin0000", "coin0001"},
        {"world02", "world02_corner"},                // a name that ends first
        {"WS-CS", "WS-W0"},
        {"Notification_Button_N", "Notification_Button_Y"},
        {"fat_walk0006", "fat_walk0010"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(frameNameLess(c.a, c.b)) << c.a << " < " << c.b;
        EXPECT_FALSE(frameNameLess(c.b, c.a)) << c.b << " !< " << c.a;
    }
    // A name must not sort before itself, since std::sort and its kin need a strict ordering.
    EXPECT_FALSE(frameNameLess("heart", "heart"));
}

TEST(FrameOrder, FirstNameOverridesTheRuleForOneFrame) {
    std::vector<std::string> names = {"spawner_part02", "spawner_dmg01", "spawner_goo", "spawner_sturdy",
                                      "spawner_base", "spawner_dmg03", "spawner_part01", "spawner_dmg02"};
    // By the rule alone spawner_sturdy would come last, as "s" follows "p"; naming it moves that
    // one frame to the front and leaves the others in sorted order.
    auto order = numberFrames(names, std::string("spawner_sturdy"));
    std::vector<std::string> want = {"spawner_sturdy", "spawner_base", "spawner_dmg01", "spawner_dmg02",
                                     "spawner_dmg03", "spawner_goo", "spawner_part01", "spawner_part02"};
    EXPECT_EQ(order, want);
    EXPECT_EQ(numberFrames(names).front(), "spawner_base");
}
