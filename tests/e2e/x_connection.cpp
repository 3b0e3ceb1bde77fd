/*
 * Holds one X connection for the object's lifetime; a failed open leaves it null, which the
 * destructor and the window lookup both check first.
 */
#include "x_connection.h"

#include <X11/Xlib.h>

TXConnection::TXConnection(const QString& display)
    : connection_(XOpenDisplay(display.toLocal8Bit().constData())) {}

TXConnection::~TXConnection() {
    if (connection_ != nullptr) XCloseDisplay(connection_);
}

unsigned long TXConnection::TopLevelAt(QPoint point) const {
    if (connection_ == nullptr) return 0;
    const Window root = DefaultRootWindow(connection_);
    int x = 0;
    int y = 0;
    Window child = 0;
    // Translating from root to root changes no coordinates; the call serves only to get `child`,
    // which is None (0) over bare root.
    if (!XTranslateCoordinates(connection_, root, root, point.x(), point.y(), &x, &y, &child))
        return 0;
    return child;
}
