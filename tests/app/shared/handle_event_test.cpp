// The handling of one event: what reaches the reporter, and when.
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <vector>

#include "error_texts.h"
#include "handle_event.h"
#include "quendra/exceptions.h"

namespace quendra_window {
namespace {

// What the reporter saw of each call.
struct Report {
    TErrorFacts facts;
    bool inside_catch;  // an exception was being handled while it ran
};

// Runs one handler through HandleEvent and returns what its reporter received, in call order. It
// takes a plain function pointer, so only lambdas without captures can be passed.
std::vector<Report> Handle(void (*handler)()) {
    std::vector<Report> reports;
    HandleEvent(handler, [&reports](std::exception_ptr error) {
        // The facts come from the pointer handed in, not from the exception in flight.
        // std::current_exception() is non-null only while a catch is active, which is how a call
        // from inside the catch shows up.
        reports.push_back({ErrorFacts(error), std::current_exception() != nullptr});
    });
    return reports;
}

TEST(HandleEvent, AHandlerThatReturnsReportsNothing) {
    EXPECT_TRUE(Handle([] {}).empty());
}

TEST(HandleEvent, AnEscapingErrorIsReportedOnceOutsideTheCatch) {
    struct Case {
        void (*handler)();
        TErrorShow show;
        const char* class_name;
    };
    const Case cases[] = {
        {[] { throw quendra::EConvertError("'' ist kein gültiger Gleitkommawert"); },
         TErrorShow::ErrorBox, "EConvertError"},
        {[] { throw quendra::EAbort(""); }, TErrorShow::Nothing, "EAbort"},
        {[] { throw std::runtime_error("fremd"); }, TErrorShow::FallbackBox, "std::runtime_error"},
        {[] { throw 7; }, TErrorShow::FallbackBox, "int"},
    };
    for (const Case& c : cases) {
        const std::vector<Report> reports = Handle(c.handler);
        // This has to be an ASSERT: with no report, reading reports[0] below would go past the end
        // of an empty vector.
        ASSERT_EQ(reports.size(), 1u) << c.class_name;
        EXPECT_EQ(reports[0].facts.Show, c.show) << c.class_name;
        EXPECT_EQ(reports[0].facts.ClassName, c.class_name);
        EXPECT_FALSE(reports[0].inside_catch) << c.class_name;
    }
}

}  // namespace
}  // namespace quendra_window
