// Error boxes with very long messages (a pasted page of text quoted in the
// message): the message stays whole and unchanged, but the box must fit the
// screen with its OK button in view.
#pragma once

class QMessageBox;

// When the box's text, wrapped to half the screen's width, is taller than
// half the screen's height or has a word wider than that, shows it in a
// read-only view of that bounded size instead, wrapped anywhere and scrolling
// inside; a message that fits keeps the box as it is.
void FitMessageToScreen(QMessageBox& box);
