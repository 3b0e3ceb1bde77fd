// An underlined link label that opens its link with the desktop's opener on
// every mouse-button press.
//
// Link "quendra.example.org" with LinkType lnHttp: a press of the left, right
// or middle button, and each press of a double click, runs
//   xdg-open "http://quendra.example.org"
// (one argument, no shell), detached from Quendra (see opener.h). When the
// opener cannot be started, or crashes or exits with a status other than 0
// within HandOverMs, an Exception
//   ShellExecute "quendra.example.org" Failed with Error: <n>
// is raised once from an event of its own, into the application's event
// dispatch: n is the exit status, kOpenerNotStarted or kOpenerCrashed. An
// opener still running after HandOverMs has opened the link.
//
// Text: underlined navy, "Tahoma" where installed and the default sans-serif
// otherwise, 11 px; FocusColor while the pointer is over the label. The
// pointer is a pointing hand. The label's tool tip text is its hint: shown
// 500 ms after the pointer enters, hidden 2500 ms later. Never takes focus.
// The link kinds, prefixes, colours, hint times and the failure's text are
// the window description's (links.h).
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <QTimer>

#include "links.h"

using quendra_window::TURLType;

inline QColor ToQColor(quendra_window::TRgb rgb) { return QColor(rgb.Red, rgb.Green, rgb.Blue); }

class TpsvWebLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TpsvWebLabel(QWidget* parent = nullptr);

    QString Link;
    TURLType LinkType = TURLType::lnHttp;
    QColor FocusColor = ToQColor(quendra_window::kLinkFocusColor);

    // The program that opens links, looked up on PATH when a link opens.
    inline static QString OpenerProgram = QStringLiteral("xdg-open");
    // Error numbers for an opener that could not be started (as "file not
    // found") and for one that crashed, which has no exit status.
    static constexpr int kOpenerNotStarted = 2;
    static constexpr int kOpenerCrashed = -1;
    // How long an opener has to fail before it counts as having opened.
    inline static int HandOverMs = 1000;

    // What the opener is handed: the link type's prefix, then Link.
    QString Target() const;

    // Hands Target() to the opener and returns at once.
    void OpenLink();

  protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void ShowHint();
    void SetTextColor(const QColor& color);

    QTimer hintTimer_;
    QColor colorBeforeHover_;
    bool hovered_ = false;
};
