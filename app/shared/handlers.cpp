/*
 * Moves values between the window's fields and the quendra conversions: each click handler reads
 * its inputs from the TWindowView, and the two converting ones write the results back and then set
 * the focus. Nothing is remembered here between calls, so a conversion works on what the fields
 * hold at the time of the click.
 */
#include "handlers.h"

#include <array>
#include <cstddef>

#include "quendra/conversions.h"
#include "quendra/date_time_text.h"

namespace quendra_window {

using enum TControl;

void FormCreate(TWindowView& view) { FormCreate(view, quendra::CurrentDateTime()); }

void FormCreate(TWindowView& view, quendra::TDateTime now) {
    view.SetDate(DateTimePicker2, now);
    view.SetText(Edit20, quendra::DateTimeToText("h", now));
    view.SetText(Edit21, quendra::DateTimeToText("n", now));
    view.SetText(Edit22, quendra::DateTimeToText("s", now));
}

void Button1Click(TWindowView& view) { view.Quit(); }

void Button2Click(TWindowView& view) {
    const auto texts = quendra::ConvertTimestampToDate(view.Text(Edit26), view.Text(Edit2));
    constexpr std::array outputs = {Edit23, Edit24, Edit25, Edit27, Edit28, Edit29, Edit30};
    // Results are paired with fields by position, so outputs must list the fields in the order the
    // conversion returns its texts, and texts may hold at most as many entries as outputs.
    for (std::size_t i = 0; i < texts.size(); ++i) view.SetText(outputs[i], texts[i]);
    view.Focus(Edit30);
}

// The picked date goes through the day, month and year fields, which the
// conversion then reads back like the other inputs.
void Button3Click(TWindowView& view) {
    const quendra::TDateTime picked = view.Date(DateTimePicker2);
    view.SetText(Edit12, quendra::DateTimeToText("d", picked));
    view.SetText(Edit17, quendra::DateTimeToText("m", picked));
    view.SetText(Edit18, quendra::DateTimeToText("yyyy", picked));
    view.SetText(Edit19, quendra::ConvertDateToTimestamp(view.Text(Edit12), view.Text(Edit17),
                                                         view.Text(Edit18), view.Text(Edit20),
                                                         view.Text(Edit21), view.Text(Edit22),
                                                         view.Text(Edit1)));
    view.Focus(Edit19);
}

}  // namespace quendra_window
