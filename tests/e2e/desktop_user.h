// The person at the desktop: real X input through xdotool, which sends its
// key presses and mouse clicks through the server's XTEST extension, so the
// program receives them exactly as it receives a keyboard's and a mouse's; and
// the clipboard read back through xclip.
//
//   TDesktopUser user(display.Environment(system));
//   id = user.WaitForWindow("Quendra by Tovenby")   -> the window's id once it is mapped
//   user.Click(id, {364, 50})                        -> left click 364, 50 inside the window
//   user.Type("1105122190"); user.Keys({"Tab", "space"})
//   user.Copy()                                      -> Ctrl+C, then the text that the
//                                                       program put on the clipboard
//   user.Offer("1105122190\n", "primary")            -> as if another program had
//                                                       selected that text
//
// Every call waits at most a few seconds; a false or empty result leaves the
// reason in Error().
#pragma once

#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TDesktopUser {
  public:
    explicit TDesktopUser(QProcessEnvironment environment);
    ~TDesktopUser();
    TDesktopUser(const TDesktopUser&) = delete;
    TDesktopUser& operator=(const TDesktopUser&) = delete;

    static constexpr int kWaitMs = 10000;

    // The visible top-level window whose whole title is `title`; 0 when none
    // appears within `timeout_ms`.
    unsigned long WaitForWindow(const QString& title, int timeout_ms = kWaitMs);
    // True once no visible window has the title `title`.
    bool WaitForNoWindow(const QString& title, int timeout_ms = kWaitMs);
    // True once `window` has the keyboard focus.
    bool WaitForFocus(unsigned long window, int timeout_ms = kWaitMs);
    QString WindowTitle(unsigned long window);
    QRect Geometry(unsigned long window);

    // Gives `window` the keyboard focus, as a desktop's window manager does
    // with a newly opened window (there is none on a bare X server).
    bool Focus(unsigned long window);

    // Presses and releases mouse button `button` (1 left, 2 middle, 3 right)
    // `count` times at `point`, relative to the window's top-left corner.
    bool Click(unsigned long window, QPoint point, int button = 1, int count = 1);
    // Moves the pointer to `point`, relative to the window's top-left corner.
    bool Move(unsigned long window, QPoint point);
    bool Type(const QString& text);
    // Key names as xdotool knows them: "Tab", "Return", "ctrl+a", "alt+q".
    bool Keys(const QStringList& keys);

    // Presses Ctrl+C and returns what the program put on the clipboard. The
    // clipboard is emptied first, so an old text is never taken for the copy.
    std::optional<QString> Copy();

    // Puts `text` on the X selection `selection` ("clipboard" for Ctrl+V,
    // "primary" for the middle button), held by xclip as another program
    // that copied it would hold it, until the next offer or the end of this
    // user. True once the selection gives the text back.
    bool Offer(const QString& text, const QString& selection);
    // The same for any bytes, UTF-8 or not.
    bool OfferBytes(const QByteArray& bytes, const QString& selection);

    QString Error() const { return error_; }

  private:
    struct TResult {
        bool ok;
        QString output;
        QByteArray bytes;  // the output as written
    };
    TResult Run(const QString& program, const QStringList& arguments, const QByteArray& input = {});
    TResult Xdotool(const QStringList& arguments) {
        return Run(QStringLiteral(QUENDRA_XDOTOOL), arguments);
    }
    std::optional<QString> ReadClipboard() { return ReadSelection(QStringLiteral("clipboard")); }
    std::optional<QString> ReadSelection(const QString& selection);
    std::optional<QByteArray> ReadSelectionBytes(const QString& selection);
    void EndOffer();
    bool EmptyClipboard();

    QProcessEnvironment environment_;
    QString error_;
    std::unique_ptr<QProcess> offer_;
};
