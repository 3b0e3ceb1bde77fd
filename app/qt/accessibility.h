// What a screen reader learns of the window beyond what the toolkit tells by
// itself, through the toolkit's accessibility interface (AT-SPI on Linux).
//
//   the window            -> a frame named "Quendra by Tovenby"
//   psvWebLabel1          -> a link "Product homepage", action "Press" opens it;
//                            no tab stop
//   UpDown1               -> a spin button "Timezone" with the value it steps
//                            from and its range -24..24; its arrows are the
//                            buttons "Timezone up" and "Timezone down"
//   DateTimePicker2       -> an editable text "Date" showing the date as the
//                            field does ("07.01.2005"), with no number value
//   Edit26                -> "Unix timestamp", labelled by its caption label,
//                            description "Unix timestamp to DateTime"
//
// Every field, spinner and arrow button has the title of its panel as its
// description, so that the two "Unix timestamp" fields (and the other pairs)
// are told apart by a screen reader that reads no ancestors.
#pragma once

#include <map>

#include "window_layout.h"

class QWidget;

// The window's widget for each control of its description.
using TControlWidgets = std::map<quendra_window::TControl, QWidget*>;

// Puts the program's own accessible interfaces in place of the toolkit's
// generic ones for the window, the link labels, the spinners and the date
// picker. Once per process; later calls do nothing.
void InstallAccessibleInterfaces();

// Gives each field its accessible name, links each caption label to its
// field and gives fields, spinners and arrows their panel as description.
void DescribeForScreenReaders(const TControlWidgets& controls);
