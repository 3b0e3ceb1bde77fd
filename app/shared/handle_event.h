// The handling of one event, for every front end: an error escaping the
// handler goes to the front end's one reporting point, after the handler's
// stack is gone and outside any catch block, because the box the reporter
// shows runs a modal loop of its own.
//
//   HandleEvent([] { throw quendra::EConvertError("x"); }, report)
//     -> report(the EConvertError), once
//   HandleEvent([] {}, report) -> report is not called
#pragma once

#include <exception>
#include <utility>

namespace quendra_window {

template <class Handler, class Report>
void HandleEvent(Handler&& handler, Report&& report) noexcept {
    std::exception_ptr error;
    try {
        std::forward<Handler>(handler)();
        return;
    } catch (...) {
        error = std::current_exception();
    }
    std::forward<Report>(report)(error);
}

}  // namespace quendra_window
