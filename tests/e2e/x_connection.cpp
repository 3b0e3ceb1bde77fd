/*
 * Ties one Xlib connection's lifetime to an object's.
 */
#include "x_connection.h"

#include <X11/Xlib.h>

TXConnection::TXConnection(const QString& display)
    : connection_(XOpenDisplay(display.toLocal8Bit().constData())) {}

TXConnection::~TXConnection() {
    // Null after a failed XOpenDisplay, and XCloseDisplay would dereference it.
    if (connection_ != nullptr) XCloseDisplay(connection_);
}
