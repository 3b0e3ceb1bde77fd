// The real executable as a child process: how it ends, seen from outside.
#include <QtTest>

#include <QFontMetrics>
#include <QImage>
#include <QProcess>
#include <csignal>

namespace {

// True once the process has its SIGTERM handler in place (bit 15 of the
// caught-signals mask), so a signal sent from now on is handled, not fatal.
bool CatchesSigterm(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
        return mask & (quint64(1) << (SIGTERM - 1));
    }
    return false;
}

QProcessEnvironment ChildEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LC_ALL", "de_DE.UTF-8");
    return environment;
}

}  // namespace

class ProcessTest : public QObject {
    Q_OBJECT

  private slots:
    // SIGTERM (the session ending) ends the run with exit code 0. Arguments
    // are ignored: "-platform xcb" would fail here if the toolkit saw it.
    void sigtermEndsWithExitCodeZero_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no arguments") << QStringList();
        QTest::newRow("arguments ignored") << QStringList({"-platform", "xcb", "--frob", "x"});
    }

    void sigtermEndsWithExitCodeZero() {
        QFETCH(QStringList, arguments);
        QProcess child;
        child.setProcessEnvironment(ChildEnvironment());
        child.start(QUENDRA_EXECUTABLE, arguments);
        QVERIFY(child.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            CatchesSigterm(child.processId()) || child.state() == QProcess::NotRunning, 20000);
        QCOMPARE(child.state(), QProcess::Running);
        QTest::qWait(300);  // well into the loop
        QCOMPARE(child.state(), QProcess::Running);
        ::kill(pid_t(child.processId()), SIGTERM);
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }

    // The screenshot mode used where there is no display: an image of the
    // whole client area, then the normal end.
    void screenshotOfTheWindow() {
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString path = directory.filePath("quendra.png");
        QProcess child;
        QProcessEnvironment environment = ChildEnvironment();
        environment.insert("QUENDRA_SCREENSHOT", path);
        child.setProcessEnvironment(environment);
        child.start(QUENDRA_EXECUTABLE, {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QImage image(path);
        QVERIFY(!image.isNull());
        QFont font(QStringLiteral("Sans Serif"), 8);
        font.setStyleHint(QFont::SansSerif);
        const double scale = QFontMetrics(font).height() / 13.0;
        QCOMPARE(image.size() / image.devicePixelRatio(),
                 QSize(qRound(532 * scale), qRound(260 * scale)));
    }
};

QTEST_MAIN(ProcessTest)
#include "process_test.moc"
