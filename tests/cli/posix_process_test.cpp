// quendra-convert as a process, where only POSIX systems can set it up.
#include <gtest/gtest.h>

#include "child_process.h"

namespace quendra_convert_test {
namespace {

// A write that fails for another reason than a closed pipe is an error.
TEST(QuendraConvertProcess, ReportsAnOutputThatCannotBeWritten) {
    TChildRun run;
    run.argv = {"/bin/sh", "-c", "exec \"$0\" 0 >/dev/full", QUENDRA_CONVERT_PATH};
    run.environment = {"LC_ALL=de_DE.UTF-8", "TZ=UTC"};
    const TChildResult result = RunChild(run);
    EXPECT_EQ(result.err, "quendra-convert: standard output: No space left on device\n");
    EXPECT_EQ(result.status, 1);
}

}  // namespace
}  // namespace quendra_convert_test
