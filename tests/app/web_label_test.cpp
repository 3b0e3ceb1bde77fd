// The link label: opening its link through the desktop's opener, its looks
// and its hint.
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <memory>

#include "app_test_support.h"
#include "web_label.h"

using namespace quendra_test;

namespace {

// A stand-in for the desktop's opener, first on PATH: it records each call
// as "<argument count>|<argument>|..." on a line of its own and exits with
// the status written by SetStatus ("crash" makes it kill itself).
class FakeOpener {
  public:
    // The old PATH is read in the initialiser, before the body changes it, so the destructor can
    // put it back.
    FakeOpener() : oldPath_(qgetenv("PATH")) {
        const QString script = QStringLiteral(
                                   "#!/bin/sh\n"
                                   "{ printf '%s' \"$#\"; for a in \"$@\"; do printf '|%s' \"$a\"; "
                                   "done; printf '\\n'; } >> '%1/calls'\n"
                                   "status=$(cat '%1/status')\n"
                                   "if [ \"$status\" = crash ]; then kill -KILL $$; fi\n"
                                   "exit \"$status\"\n")
                                   .arg(dir_.path());
        QFile file(dir_.filePath(QStringLiteral("xdg-open")));
        if (file.open(QIODevice::WriteOnly)) file.write(script.toUtf8());
        // Closing writes the buffered script out before anything can run it.
        file.close();
        // Without the execute permission a search along PATH would pass this file over.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The script reads the status file on each run, so one has to exist before the first call.
        SetStatus("0");
        // The old PATH stays behind the directory because the script itself finds cat through it.
        qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + oldPath_);
    }
    // PATH belongs to the whole process and would otherwise reach later tests. This body runs
    // before dir_ is destroyed, so PATH no longer names the directory when it is removed.
    ~FakeOpener() { qputenv("PATH", oldPath_); }

    // Opening for writing truncates the file, so the new status replaces the old one and holds
    // from the next run of the script.
    void SetStatus(const char* status) {
        QFile file(dir_.filePath(QStringLiteral("status")));
        if (file.open(QIODevice::WriteOnly)) file.write(status);
    }
    QStringList Calls() const {
        QFile file(dir_.filePath(QStringLiteral("calls")));
        // The file appears with the first call, so a failure to open it is taken as no calls yet.
        if (!file.open(QIODevice::ReadOnly)) return {};
        // Each record ends in a line break, which would leave an empty last entry; SkipEmptyParts
        // drops it.
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

  private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

// A link label in a shown window, placed as the form places the first link.
struct LinkWindow {
    // Owns the label. The tests declare the opener before this window, so the window is destroyed
    // first, while the script and PATH are still in place.
    std::unique_ptr<QWidget> host = ShownHost();
    TpsvWebLabel* label = new TpsvWebLabel(host.get());

    LinkWindow() {
        label->setGeometry(8, 35, 90, 13);
        label->setText(QStringLiteral("Product homepage"));
        label->setToolTip(QStringLiteral("Product homepage"));
        label->Link = QStringLiteral("quendra.example.org");
        label->LinkType = TURLType::lnHttp;
    }
    // A running opener is a QProcess child of the label and is gone once it has been dealt with.
    // Tests wait for this before they end, so that no script still runs when its directory is
    // deleted.
    bool OpenersDone() const { return label->findChildren<QProcess*>().isEmpty(); }
};

}  // namespace

class WebLabelTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { App().Escaped.clear(); }

    void linkOpensOnEveryButtonPress_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void linkOpensOnEveryButtonPress() {
        QFETCH(Qt::MouseButton, button);
        FakeOpener opener;
        LinkWindow w;
        QVERIFY(Show(*w.host));
        QTest::mousePress(w.label, button);  // opens on the way down
        QTRY_COMPARE(opener.Calls(), QStringList{"1|http://quendra.example.org"});
        QTRY_VERIFY(w.OpenersDone());
        QTest::mouseRelease(w.label, button);
        // Leaves time for a second call caused by the release; the count must still be 1
        // afterwards.
        QTest::qWait(100);
        QCOMPARE(opener.Calls().size(), 1);
        QCOMPARE(App().Escaped, QStringList());
    }

    void linkDoubleClickOpensTwice() {
        FakeOpener opener;
        LinkWindow w;
        QVERIFY(Show(*w.host));
        // Through the window system, as a real double click arrives.
        const QPoint at = w.label->mapTo(w.host.get(), w.label->rect().center());
        // The position is in the host's coordinates because the events go to its window. Qt
        // delivers the second press as a double-click event, so the label has to open its link for
        // that event as well as for a plain press.
        QTest::mouseDClick(w.host->windowHandle(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(opener.Calls().size(), 2);
        // The count reaches 2 as soon as the second line has begun. Only when both openers have
        // finished are the lines complete and fit for comparing.
        QTRY_VERIFY(w.OpenersDone());
        QCOMPARE(opener.Calls(), QStringList(2, "1|http://quendra.example.org"));
    }

    void linkTypePrefixes_data() {
        QTest::addColumn<TURLType>("type");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("argument");
        // Blank, dollar sign, brackets, semicolon and quotes must arrive unchanged in a single
        // argument: no shell may expand or split them, and nothing is percent-encoded.
        QTest::newRow("file") << TURLType::lnFile << "/tmp/a b$(x);'q'"
                              << "file:///tmp/a b$(x);'q'";
        QTest::newRow("ftp") << TURLType::lnFtp << "host"
                             << "ftp://host";
        QTest::newRow("gopher") << TURLType::lnGopher << "host"
                                << "gopher://host";
        // The umlaut is passed on as it is, not percent-encoded.
        QTest::newRow("http") << TURLType::lnHttp << "host/päge"
                              << "http://host/päge";
        QTest::newRow("https") << TURLType::lnHttps << "host"
                               << "https://host";
        // This type and the three below it put a bare colon after the scheme, without the two
        // slashes of those above.
        QTest::newRow("mailto") << TURLType::lnMailto << "author@quendra.example.org"
                                << "mailto:author@quendra.example.org";
        QTest::newRow("news") << TURLType::lnNews << "group"
                              << "news:group";
        QTest::newRow("telnet") << TURLType::lnTelnet << "host"
                                << "telnet:host";
        QTest::newRow("wais") << TURLType::lnWais << "host"
                              << "wais:host";
    }
    void linkTypePrefixes() {
        QFETCH(TURLType, type);
        QFETCH(QString, link);
        QFETCH(QString, argument);
        FakeOpener opener;
        LinkWindow w;
        // Replaces the http type and the link that LinkWindow set.
        w.label->LinkType = type;
        w.label->Link = link;
        QVERIFY(Show(*w.host));
        QTest::mouseClick(w.label, Qt::LeftButton);
        QTRY_COMPARE(opener.Calls(), QStringList{"1|" + argument});
        QTRY_VERIFY(w.OpenersDone());
    }

    void linkFailureEscapesAsError_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("exit 3") << QByteArray("3") << "ShellExecute \"host\" Failed with Error: 3";
        QTest::newRow("exit 255") << QByteArray("255")
                                  << "ShellExecute \"host\" Failed with Error: 255";
        // A killed opener has no exit status, and the message carries -1 in its place.
        QTest::newRow("crash") << QByteArray("crash")
                               << "ShellExecute \"host\" Failed with Error: -1";
    }
    void linkFailureEscapesAsError() {
        QFETCH(QByteArray, status);
        QFETCH(QString, message);
        FakeOpener opener;
        opener.SetStatus(status.constData());
        LinkWindow w;
        w.label->Link = QStringLiteral("host");
        QVERIFY(Show(*w.host));
        QTest::mouseClick(w.label, Qt::RightButton);
        // The failure is known only after the opener has ended, so the error arrives through the
        // event loop. The call needs no wait after that, as the script records it before it exits.
        QTRY_COMPARE(App().Escaped, QStringList{message});
        QCOMPARE(opener.Calls(), QStringList{"1|http://host"});
        QTRY_VERIFY(w.OpenersDone());

        // The window carries on: the next press opens again.
        opener.SetStatus("0");
        QTest::mouseClick(w.label, Qt::LeftButton);
        QTRY_COMPARE(opener.Calls().size(), 2);
        QTRY_VERIFY(w.OpenersDone());
        // The successful second call adds no error to the one already recorded.
        QCOMPARE(App().Escaped.size(), 1);
    }

    void linkWithoutOpenerEscapesAsError() {
        const QByteArray oldPath = qgetenv("PATH");
        QTemporaryDir empty;
        // With an empty directory as the whole PATH there is no opener to find.
        qputenv("PATH", QFile::encodeName(empty.path()));
        LinkWindow w;
        w.label->Link = QStringLiteral("host");
        // QVERIFY leaves the function on failure, so the results are kept in variables and checked
        // only after PATH has been restored.
        const bool shown = Show(*w.host);
        if (shown) QTest::mouseClick(w.label, Qt::LeftButton);
        const bool escaped = QTest::qWaitFor([] { return !App().Escaped.isEmpty(); }, 5000);
        qputenv("PATH", oldPath);
        QVERIFY(shown);
        QVERIFY(escaped);
        // No program ran, so the number is not an exit status; 2 is expected for an opener that
        // cannot be found.
        QCOMPARE(App().Escaped, QStringList{"ShellExecute \"host\" Failed with Error: 2"});
        QTRY_VERIFY(w.OpenersDone());
    }

    void linkLooksAndPoints() {
        LinkWindow w;
        QCOMPARE(w.label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QCOMPARE(w.label->font().pixelSize(), 11);
        QVERIFY(w.label->font().underline());
        // The family is compared only where the font is installed.
        if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
            QCOMPARE(w.label->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(w.label->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(w.label->focusPolicy(), Qt::NoFocus);
    }

    void hoverShowsFocusColorAndRestores() {
        LinkWindow w;
        w.label->FocusColor = Qt::red;
        // The colour changes after construction, so the label has to remember the colour it finds
        // when the pointer enters. Restoring its own dark blue would fail the last check.
        QPalette colors = w.label->palette();
        colors.setColor(QPalette::WindowText, Qt::darkGreen);  // a colour set by the form
        w.label->setPalette(colors);
        QVERIFY(Show(*w.host));
        // Parks the pointer outside the label, so that the next move really enters it.
        QTest::mouseMove(w.host.get(), QPoint(250, 100));
        QTest::mouseMove(w.label, w.label->rect().center());
        QTRY_COMPARE(w.label->palette().color(QPalette::WindowText), QColor(Qt::red));
        // A move inside the label must not take red for the colour to restore.
        QTest::mouseMove(w.label, w.label->rect().center() + QPoint(1, 1));
        QCOMPARE(w.label->palette().color(QPalette::WindowText), QColor(Qt::red));
        QTest::mouseMove(w.host.get(), QPoint(250, 100));
        QTRY_COMPARE(w.label->palette().color(QPalette::WindowText), QColor(Qt::darkGreen));
    }

    void hintShowsAfterPauseAndHides() {
        LinkWindow w;
        QVERIFY(Show(*w.host));
        QTest::mouseMove(w.host.get(), QPoint(250, 100));
        // Waits for a hint left from an earlier test to disappear.
        QTRY_VERIFY(!QToolTip::isVisible());

        // The platform's own tool tip request shows nothing at once.
        QHelpEvent request(QEvent::ToolTip, w.label->rect().center(),
                           w.label->mapToGlobal(w.label->rect().center()));
        // sendEvent returns after the label has handled the request, so a hint shown at once would
        // already be visible in the next line.
        QApplication::sendEvent(w.label, &request);
        QVERIFY(!QToolTip::isVisible());

        QElapsedTimer clock;
        QTest::mouseMove(w.label, w.label->rect().center());
        // Started just after the move, so the measured pause can come out slightly shorter than
        // the real one; the lower limit of 490 ms allows for that.
        clock.start();
        QVERIFY(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000));
        const qint64 shownAt = clock.elapsed();
        QCOMPARE(QToolTip::text(), QStringLiteral("Product homepage"));
        QVERIFY(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 6000));
        const qint64 hiddenAt = clock.elapsed();
        qInfo("hint shown after %lld ms, for %lld ms", shownAt, hiddenAt - shownAt);
        QVERIFY2(shownAt >= 490 && shownAt <= 1500, qPrintable(QString::number(shownAt)));
        // The tool tip's own timer may fire up to 5 % early, and the moment it
        // showed is seen up to a poll late.
        QVERIFY2(hiddenAt - shownAt >= 2300 && hiddenAt - shownAt <= 3500,
                 qPrintable(QString::number(hiddenAt - shownAt)));
    }

    void hintCancelledBeforeThePause_data() {
        QTest::addColumn<bool>("press");  // else the pointer leaves
        QTest::newRow("pointer leaves") << false;
        QTest::newRow("button pressed") << true;
    }
    void hintCancelledBeforeThePause() {
        QFETCH(bool, press);
        // The "button pressed" row opens the link, so it needs an opener to catch the call.
        FakeOpener opener;
        LinkWindow w;
        QVERIFY(Show(*w.host));
        QTest::mouseMove(w.host.get(), QPoint(250, 100));
        QTest::mouseMove(w.label, w.label->rect().center());
        // 200 ms is well short of the pause of about half a second, so the hint is still pending
        // when it is cancelled.
        QTest::qWait(200);
        if (press)
            QTest::mousePress(w.label, Qt::LeftButton);
        else
            QTest::mouseMove(w.host.get(), QPoint(250, 100));
        // Waits until about 1000 ms after the move. A hint that was not cancelled would appear
        // some 300 ms into this wait and end it early.
        const bool shown = QTest::qWaitFor([] { return QToolTip::isVisible(); }, 800);
        // Released before the check, as a failing check leaves the function and the button would
        // stay down for the next test.
        if (press) QTest::mouseRelease(w.label, Qt::LeftButton);
        QVERIFY(!shown);
        QTRY_VERIFY(w.OpenersDone());
    }
};

int main(int argc, char** argv) {
    RecordingApplication app(argc, argv);
    WebLabelTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "web_label_test.moc"
