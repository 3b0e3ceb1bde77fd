// A client connection of the test's own to an X server, for asking the
// server directly what xdotool cannot tell; closed with the object.
//
//   TXConnection x(display.Name());
//   QVERIFY(x.Connected());
//   XQueryTree(x.Get(), ...);
#pragma once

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

  private:
    _XDisplay* connection_;
};
