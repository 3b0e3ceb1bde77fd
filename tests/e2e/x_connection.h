// A client connection of the test's own to an X server, for asking the
// server directly what xdotool cannot tell; closed with the object.
//
//   TXConnection x(display.Name());
//   QVERIFY(x.Connected());
//   XQueryTree(x.Get(), ...);
#pragma once

#include <QPoint>
#include <QString>

struct _XDisplay;

class TXConnection {
  public:
    explicit TXConnection(const QString& display);
    ~TXConnection();
    TXConnection(const TXConnection&) = delete;
    TXConnection& operator=(const TXConnection&) = delete;

    bool Connected() const { return connection_ != nullptr; }
    _XDisplay* Get() const { return connection_; }

    // The top-level window that the server shows at `point` of the screen,
    // the uppermost where several overlap; 0 for none.
    unsigned long TopLevelAt(QPoint point) const;

  private:
    _XDisplay* connection_;
};
