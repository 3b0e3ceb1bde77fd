// The core tests run under the floating-point settings the application
// loads at start-up, whatever state the platform starts a program in.
#include <gtest/gtest.h>

#include "quendra/extended.h"

int main(int argc, char** argv) {
    quendra::LoadFloatSettings();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
