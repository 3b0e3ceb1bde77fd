// The keeper that every creation of a window and box goes through loads back
// the settings that were in force before. (Under Wine the settings cannot be
// changed from inside a window's creation: Wine restores them on its way back
// from every callback, so the keeper is tested on its own.)
#include <gtest/gtest.h>

#include "float_settings.h"

namespace quendra_windows {
namespace {

unsigned short X87Control() {
    unsigned short control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    return control;
}

void LoadX87Control(unsigned short control) { __asm__ volatile("fldcw %0" : : "m"(control)); }

unsigned int SseControl() {
    unsigned int control = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(control));
    return control;
}

void LoadSseControl(unsigned int control) { __asm__ volatile("ldmxcsr %0" : : "m"(control)); }

TEST(FloatSettings, TheKeeperLoadsTheSettingsBackThatWereInForceBefore) {
    const unsigned short before = X87Control();
    const unsigned int sse_before = SseControl();
    ASSERT_EQ(before, 0x037F) << "the tests start from the program's settings";
    {
        const TFloatSettingsKeeper keeper;
        LoadX87Control(0x067F);  // 53-bit precision and rounding down
        LoadSseControl(0xFF80);  // flush to zero, rounding toward zero
        ASSERT_EQ(X87Control(), 0x067F);
    }
    EXPECT_EQ(X87Control(), before);
    EXPECT_EQ(SseControl() & ~0x3Fu, sse_before & ~0x3Fu);
}

}  // namespace
}  // namespace quendra_windows
