// A virtual X server of one test's own: Xvfb on a display number that the
// server picks itself (-displayfd), so tests running side by side never share
// a screen, a clipboard or a keyboard focus.
//
//   TVirtualDisplay display;
//   if (!display.Start()) fail with display.Error();
//   display.Name()                 -> ":3"
//   display.Environment(system)    -> system's variables, DISPLAY=:3, no WAYLAND_DISPLAY
//   display.SendCloseRequest(id)   -> the window gets WM_DELETE_WINDOW, as from a close button
//   display.SaveScreenshot("a.png")-> the whole 1280 x 1024 screen as a PNG
//   // the destructor closes the connection and stops the server
//
// The object holds one client connection of its own for the server's whole
// life, and the server runs with -noreset: it never resets between the short
// clients (xdotool, xclip) that a test runs one after another. The server is
// killed with the test process even when that dies without cleaning up.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

struct _XDisplay;

class TVirtualDisplay {
  public:
    TVirtualDisplay() = default;
    ~TVirtualDisplay();
    TVirtualDisplay(const TVirtualDisplay&) = delete;
    TVirtualDisplay& operator=(const TVirtualDisplay&) = delete;

    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    // Starts the server and connects to it; false with Error() set when that
    // does not happen within the start timeout.
    bool Start();
    QString Error() const { return error_; }
    QString Name() const { return name_; }

    QProcessEnvironment Environment(QProcessEnvironment base) const;

    // Sends `window` the close request of the WM_PROTOCOLS protocol, which a
    // window manager sends when its close button is pressed (there is no
    // window manager on this server).
    bool SendCloseRequest(unsigned long window);

    bool SaveScreenshot(const QString& path);

  private:
    bool ReadDisplayNumber();
    void Stop();

    QProcess server_;
    _XDisplay* connection_ = nullptr;
    QString name_;
    QString error_;
};

// Makes the child end when the test process ends, however it ends; for
// QProcess::setChildProcessModifier.
void EndWithParent();
