// What the window and control suites share: a recorder for error boxes, a
// guard for the regional formats, key presses on the focused control, a shown
// host window, an application object that records escaped errors, and what a
// screen reader is told about a control.
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <QtTest>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "error_boxes.h"
#include "quendra/date_time.h"
#include "quendra/exceptions.h"
#include "quendra/regional_formats.h"

namespace quendra_test {

// What an error box showed, recorded in place of its modal loop.
struct TBoxSeen {
    QString title;
    QString text;
    Qt::TextFormat format;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QWidget* owner;
    Qt::WindowModality modality;
    QWidget* focus;  // the control that had the focus while the box was up
};

// While it lives, every message box of the program is recorded instead of
// shown; `also` runs on each box as it is recorded.
class TBoxRecorder {
  public:
    explicit TBoxRecorder(std::function<void(QMessageBox&)> also = {}) {
        SetMessageBoxRunner([this, also = std::move(also)](QMessageBox& box) {
            Boxes.push_back({box.windowTitle(), box.text(), box.textFormat(), box.icon(),
                             box.standardButtons(), box.parentWidget(), box.windowModality(),
                             QApplication::focusWidget()});
            if (also) also(box);
        });
    }
    ~TBoxRecorder() { SetMessageBoxRunner({}); }
    TBoxRecorder(const TBoxRecorder&) = delete;
    TBoxRecorder& operator=(const TBoxRecorder&) = delete;

    std::vector<TBoxSeen> Boxes;
};

// RegionalFormats as a test found them, restored when it ends.
struct RegionalFormatsGuard {
    quendra::TRegionalFormats saved = quendra::RegionalFormats;
    ~RegionalFormatsGuard() { quendra::RegionalFormats = saved; }
};

// A key pressed on whatever control has the keyboard focus.
inline void PressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// A top-level window for controls that need real geometry, focus and pointer
// events; Show puts it on the screen and waits until it is active.
inline std::unique_ptr<QWidget> ShownHost() {
    auto host = std::make_unique<QWidget>();
    host->resize(300, 120);
    host->move(20, 20);
    return host;
}

inline bool Show(QWidget& host) {
    host.show();
    host.activateWindow();
    return QTest::qWaitForWindowActive(&host);
}

// Records the errors that escape an event handler, as the shell's error box
// would show them, and lets the loop go on.
class RecordingApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const quendra::Exception& error) {
            Escaped.append(QString::fromStdString(error.what()));
        }
        return true;
    }

    QStringList Escaped;
};

inline RecordingApplication& App() { return *static_cast<RecordingApplication*>(qApp); }

// The panels' captions, which name the panel of each field to a screen reader.
inline const QString kLeftPanel = QStringLiteral("DateTime to Unix timestamp");
inline const QString kRightPanel = QStringLiteral("Unix timestamp to DateTime");

// What a screen reader is told about `object`.
inline QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

inline quendra::TDateTime Day(int year, int month, int day) {
    return quendra::CalendarToDateTime(static_cast<std::uint16_t>(year),
                                       static_cast<std::uint16_t>(month),
                                       static_cast<std::uint16_t>(day));
}

}  // namespace quendra_test
