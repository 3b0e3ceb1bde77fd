// quendra.exe under Wine as a person meets it: started on an X server of the
// test's own, driven with real clicks and key presses, its results read from
// the clipboard after Ctrl+C. Every row starts its own server and its own
// Quendra, in a locale of its choosing and the time zone Europe/Berlin; a row
// that fails leaves a screenshot in the failure folder.
#include <QtTest>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "desktop_user.h"
#include "virtual_display.h"
#include "window_layout.h"

namespace {

using quendra_window::TControl;

const QString kWindowTitle = QStringLiteral("Quendra by Tovenby");
const QString kBoxTitle = QStringLiteral("Quendra");
// The first start in a prefix sets up its desktop, which takes a while.
constexpr int kStartTimeoutMs = 60000;
constexpr int kEndTimeoutMs = 20000;

QProcessEnvironment WithWine(QProcessEnvironment environment) {
    environment.insert("WINEPREFIX", QUENDRA_WINE_PREFIX);
    environment.insert("WINEDEBUG", "-all");
    environment.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
    return environment;
}

// Ends everything Wine runs in the prefix and waits until it has ended, so
// the next row starts on a fresh desktop of its own display.
void EndWine() {
    QProcess server;
    server.setProcessEnvironment(WithWine(QProcessEnvironment::systemEnvironment()));
    server.start(QUENDRA_WINESERVER, {"-k"});
    server.waitForFinished(kEndTimeoutMs);
    server.start(QUENDRA_WINESERVER, {"-w"});
    server.waitForFinished(kEndTimeoutMs);
}

// Wine hands web links to xdg-open and mail links to xdg-email, looked up on
// PATH. The fake records its arguments, one call a line ("<count>|<args>").
const char* const kFakeOpener = R"(#!/bin/sh
printf '%s|%s\n' "$#" "$*" >> "$(dirname "$0")/calls"
)";

}  // namespace

class WindowsE2eTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TVirtualDisplay> display_;
    std::unique_ptr<TDesktopUser> user_;
    std::unique_ptr<QTemporaryDir> opener_;
    QProcess quendra_;
    unsigned long window_ = 0;
    double scale_ = 1.0;

    void StartQuendra(const QString& locale) {
        display_ = std::make_unique<TVirtualDisplay>();
        QVERIFY2(display_->Start(), qPrintable(display_->Error()));
        const QProcessEnvironment desktop =
            display_->Environment(QProcessEnvironment::systemEnvironment());
        user_ = std::make_unique<TDesktopUser>(desktop);
        QProcessEnvironment environment = WithWine(desktop);
        environment.insert("LC_ALL", locale);
        environment.insert("TZ", "Europe/Berlin");
        QVERIFY(PrepareOpener());
        environment.insert("PATH", opener_->path() + ":" + environment.value("PATH"));
        quendra_.setProcessEnvironment(environment);
        quendra_.setProcessChannelMode(QProcess::MergedChannels);
        quendra_.setStandardInputFile(QProcess::nullDevice());
        quendra_.setChildProcessModifier(EndWithParent);
        quendra_.start(QUENDRA_WINE, {QUENDRA_WINDOWS_EXECUTABLE});
        QVERIFY2(quendra_.waitForStarted(), qPrintable(quendra_.errorString()));
        window_ = user_->WaitForWindow(kWindowTitle, kStartTimeoutMs);
        QVERIFY2(window_ != 0, qPrintable(user_->Error()));
        // The X window is the client area, scaled as a whole.
        const QRect geometry = user_->Geometry(window_);
        const auto& design = quendra_window::Window();
        scale_ = geometry.width() / double(design.ClientWidth);
        QVERIFY(std::abs(geometry.height() - design.ClientHeight * scale_) <= 1);
        QVERIFY(user_->Focus(window_));
    }

    // A point inside a control, from the shared description of the window.
    QPoint At(TControl id, double across = 0.5, double down = 0.5) const {
        const auto& info = quendra_window::Control(id);
        double left = info.Place.Left;
        double top = info.Place.Top;
        if (info.Parent != TControl::Form1) {
            left += quendra_window::Control(info.Parent).Place.Left;
            top += quendra_window::Control(info.Parent).Place.Top;
        }
        return QPoint(qRound((left + info.Place.Width * across) * scale_),
                      qRound((top + info.Place.Height * down) * scale_));
    }

    bool Click(TControl id) { return user_->Click(window_, At(id)); }

    QString CopyResult() {
        return user_->Copy().value_or("(nothing copied: " + user_->Error() + ")");
    }

    // Clicks into a field and types at the end of its text. (The native field
    // has no Ctrl+A; results are copied right after a command, which selects
    // them whole.)
    bool TypeInto(TControl field, const QString& text) {
        return Click(field) && user_->Keys({"End"}) && user_->Type(text);
    }

    bool PrepareOpener() {
        opener_ = std::make_unique<QTemporaryDir>();
        if (!opener_->isValid()) return false;
        for (const char* name : {"xdg-open", "xdg-email"}) {
            QFile opener(opener_->filePath(name));
            if (!opener.open(QIODevice::WriteOnly) || opener.write(kFakeOpener) < 0) return false;
            opener.close();
            if (!opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner))
                return false;
        }
        return true;
    }

    // The calls of the fake opener once there are `count` of them.
    QStringList WaitForOpenerCalls(int count) const {
        QDeadlineTimer deadline(kEndTimeoutMs);
        QStringList calls;
        do {
            QFile file(opener_->filePath("calls"));
            if (file.open(QIODevice::ReadOnly))
                calls = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
            if (calls.size() >= count) break;
            QTest::qWait(100);
        } while (!deadline.hasExpired());
        return calls;
    }

    bool WaitForEnd() {
        return quendra_.waitForFinished(kEndTimeoutMs) &&
               quendra_.exitStatus() == QProcess::NormalExit;
    }

  private slots:
    void cleanup() {
        if (QTest::currentTestFailed() && display_ != nullptr) {
            const QString folder = QStringLiteral(QUENDRA_E2E_FAILURE_DIR);
            QDir().mkpath(folder);
            const QString name = QString("%1-%2.png")
                                     .arg(QTest::currentTestFunction(), QTest::currentDataTag())
                                     .replace(' ', '_');
            if (display_->SaveScreenshot(folder + "/" + name))
                qWarning("Screenshot of the failure: %s/%s", qPrintable(folder), qPrintable(name));
            qWarning("Output:\n%s", quendra_.readAll().constData());
        }
        EndWine();
        if (quendra_.state() != QProcess::NotRunning) {
            quendra_.kill();
            quendra_.waitForFinished();
        }
        user_.reset();
        display_.reset();
        opener_.reset();
        window_ = 0;
    }

    // A timestamp typed, the offset raised by the spinner's up arrow, "Unix
    // to DateTime" clicked: the whole date and time is selected and copied.
    void unixToDateTime_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<QString>("whole");
        QTest::newRow("German") << "de_DE.UTF-8"
                                << "1105122190,5"
                                << "7.1.2005 19:23:10";
        QTest::newRow("English") << "en_US.UTF-8"
                                 << "1105122190.5"
                                 << "1/7/2005 7:23:10 PM";
    }

    void unixToDateTime() {
        QFETCH(QString, locale);
        QFETCH(QString, timestamp);
        QFETCH(QString, whole);
        StartQuendra(locale);
        if (QTest::currentTestFailed()) return;
        QVERIFY(TypeInto(TControl::Edit26, timestamp));
        QVERIFY(user_->Click(window_, At(TControl::UpDown2, 0.5, 0.25)));
        QVERIFY(Click(TControl::Button2));
        QCOMPARE(CopyResult(), whole);
    }

    // Tab from "Quit" to the timestamp field (past the picker and "DateTime
    // to Unix"), typed, Tab to "Unix to DateTime", Enter; then Tab from the
    // result goes round to "Quit", and Enter there ends the program.
    void keyboardOnly() {
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        QVERIFY(user_->Keys({"Tab", "Tab", "Tab"}));
        QVERIFY(user_->Type("1105122190"));
        QVERIFY(user_->Keys({"Tab", "Return"}));
        QCOMPARE(CopyResult(), QString("7.1.2005 18:23:10"));
        QVERIFY(user_->Keys({"Tab", "Return"}));
        QVERIFY2(WaitForEnd(), "Quendra did not end");
        QCOMPARE(quendra_.exitCode(), 0);
    }

    // One box per failed command, captioned "Quendra"; OK closes it and the
    // window converts afterwards. (Wine's box offers its text to no reader
    // here; the text itself is tested with the shared error texts.)
    void errorBox() {
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        QVERIFY(TypeInto(TControl::Edit26, "12x"));
        QVERIFY(Click(TControl::Button2));
        const unsigned long box = user_->WaitForWindow(kBoxTitle);
        QVERIFY2(box != 0, qPrintable(user_->Error()));
        // There is no window manager to move the keyboard focus to the box.
        QVERIFY(user_->Focus(box));
        QVERIFY(user_->Keys({"Return"}));
        QVERIFY(user_->WaitForNoWindow(kBoxTitle));
        // The focus is back on "Unix to DateTime": Space runs it again, once.
        QVERIFY(user_->Focus(window_));
        QVERIFY(user_->Keys({"space"}));
        const unsigned long second_box = user_->WaitForWindow(kBoxTitle);
        QVERIFY2(second_box != 0, qPrintable(user_->Error()));
        QVERIFY(user_->Focus(second_box));
        QVERIFY(user_->Keys({"Return"}));
        QVERIFY(user_->WaitForNoWindow(kBoxTitle));
        QVERIFY(user_->Focus(window_));
        QVERIFY(TypeInto(TControl::Edit26, ""));
        QVERIFY(user_->Keys({"BackSpace"}));
        QVERIFY(Click(TControl::Button2));
        QCOMPARE(CopyResult(), QString("1.1.1970 00:00:12"));
    }

    // A left press on "Product homepage" and a right press on "Email to
    // author" each hand their whole link, as one argument, to the opener.
    void linksOpenWithTheDesktopOpener() {
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        // Links size themselves to their text: pressed in their left third.
        QVERIFY(user_->Click(window_, At(TControl::psvWebLabel1, 0.3), 1));
        QStringList calls = WaitForOpenerCalls(1);
        QCOMPARE(calls.size(), 1);
        QVERIFY2(calls[0].startsWith("1|http://" QUENDRA_E2E_HOMEPAGE), qPrintable(calls[0]));
        QVERIFY(user_->Click(window_, At(TControl::psvWebLabel2, 0.3), 3));
        calls = WaitForOpenerCalls(2);
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[1], QString("1|mailto:" QUENDRA_E2E_AUTHOR_EMAIL));
        QVERIFY(user_->WaitForNoWindow(kBoxTitle, 0));
    }

    void endsWithExitCodeZero_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Quit clicked") << "click";
        QTest::newRow("Alt+Q in the timestamp field") << "alt+q";
        QTest::newRow("Enter right after start-up") << "enter";
        QTest::newRow("close request") << "close";
    }

    void endsWithExitCodeZero() {
        QFETCH(QString, how);
        StartQuendra("en_US.UTF-8");
        if (QTest::currentTestFailed()) return;
        if (how == "click") {
            QVERIFY(Click(TControl::Button1));
        } else if (how == "alt+q") {
            QVERIFY(TypeInto(TControl::Edit26, "q"));
            QVERIFY(user_->Keys({"alt+q"}));
        } else if (how == "enter") {
            QVERIFY(user_->Keys({"Return"}));
        } else {
            QVERIFY(display_->SendCloseRequest(window_));
        }
        QVERIFY2(WaitForEnd(), "Quendra did not end");
        QCOMPARE(quendra_.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(WindowsE2eTest)
#include "windows_e2e_test.moc"
