// The real executable as a child process: how it ends, seen from outside.
#include <QtTest>

#include <QProcess>
#include <csignal>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

namespace {

// True once the process has its handler for `number` in place (its bit in
// the caught-signals mask), so the signal sent from now on is handled.
bool CatchesSignal(qint64 pid, int number = SIGTERM) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
        return mask & (quint64(1) << (number - 1));
    }
    return false;
}

QProcessEnvironment ChildEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LC_ALL", "de_DE.UTF-8");
    return environment;
}

// The program as a child of the test, seen through its raw wait status, which
// tells an exit code from the signal that ended it.
class TChild {
  public:
    TChild() {
        QByteArrayList environment;
        for (const QString& entry : ChildEnvironment().toStringList())
            environment << entry.toLocal8Bit();
        std::vector<char*> envp;
        for (QByteArray& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        char program[] = QUENDRA_EXECUTABLE;
        char* argv[] = {program, nullptr};
        // Every signal at its default, whatever the test runner ignores.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        if (posix_spawn(&pid_, program, nullptr, &attributes, argv, envp.data()) != 0) pid_ = -1;
        posix_spawnattr_destroy(&attributes);
    }
    ~TChild() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    pid_t Pid() const { return pid_; }
    bool Running() {
        if (pid_ <= 0 || ended_) return false;
        ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
        return !ended_;
    }
    // The wait status once the child has ended within 20 s, else -1.
    int WaitStatus() {
        return QTest::qWaitFor([this] { return !Running(); }, 20000) ? status_ : -1;
    }

  private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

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
            CatchesSignal(child.processId()) || child.state() == QProcess::NotRunning, 20000);
        QCOMPARE(child.state(), QProcess::Running);
        QTest::qWait(300);  // well into the loop
        QCOMPARE(child.state(), QProcess::Running);
        ::kill(pid_t(child.processId()), SIGTERM);
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }

    // A hang-up (the terminal or the session gone) ends the run like SIGTERM,
    // with 0; an interrupt (Ctrl+C) ends it by SIGINT, status 130 in a shell.
    void hangUpAndInterrupt_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("exits");  // else ends by the signal
        QTest::newRow("SIGHUP") << int(SIGHUP) << true;
        QTest::newRow("SIGINT") << int(SIGINT) << false;
    }

    void hangUpAndInterrupt() {
        QFETCH(int, number);
        QFETCH(bool, exits);
        TChild child;
        QVERIFY(child.Pid() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(CatchesSignal(child.Pid(), number) || !child.Running(), 20000);
        QVERIFY(child.Running());
        ::kill(child.Pid(), number);
        const int status = child.WaitStatus();
        QVERIFY(status != -1);
        if (exits) {
            QVERIFY2(WIFEXITED(status), qPrintable(QString::number(status)));
            QCOMPARE(WEXITSTATUS(status), 0);
        } else {
            QVERIFY2(WIFSIGNALED(status), qPrintable(QString::number(status)));
            QCOMPARE(WTERMSIG(status), number);
        }
    }
};

QTEST_MAIN(ProcessTest)
#include "process_test.moc"
