// What `cmake --install` lays out under a prefix, as a desktop finds it: the
// program on the PATH, a menu entry that starts it, its icon in every size
// the menu asks for, and the software centre's description pointing to the
// menu entry. (appstreamcli and desktop-file-validate check the two files'
// contents in tests of their own.)
#include <QtTest>

#include <QFileInfo>
#include <QImage>

namespace {

const QString kPrefix = QStringLiteral(QUENDRA_INSTALL_PREFIX);
const QString kId = QStringLiteral("org.quendra.Quendra");

QString Installed(const QString& path) { return kPrefix + "/" + path; }

// The value of `key` in the [Desktop Entry] group of the installed entry.
QString DesktopEntryValue(const QString& key) {
    QFile entry(Installed("share/applications/" + kId + ".desktop"));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    bool in_group = false;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith('[')) in_group = line == "[Desktop Entry]";
        if (in_group && line.startsWith(key + "=")) return line.mid(key.size() + 1);
    }
    return {};
}

}  // namespace

class InstalledLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    // The menu entry starts the installed program by name, from the PATH.
    void menuEntryStartsTheProgram() {
        const QString program = DesktopEntryValue("Exec").section(' ', 0, 0);
        QCOMPARE(program, QString("quendra"));
        const QFileInfo executable(Installed("bin/" + program));
        QVERIFY2(executable.isFile(), qPrintable(executable.filePath()));
        QVERIFY(executable.isExecutable());
    }

    void iconInEverySize_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        QTest::newRow("scalable") << "scalable/apps/" + kId + ".svg" << 0;
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const QString folder = QString("%1x%1").arg(size);
            QTest::newRow(qPrintable(folder)) << folder + "/apps/" + kId + ".png" << size;
        }
    }

    // The menu entry names its icon; the theme folder of each size holds an
    // image of exactly that size.
    void iconInEverySize() {
        QFETCH(QString, file);
        QFETCH(int, size);
        QCOMPARE(DesktopEntryValue("Icon"), kId);
        const QString path = Installed("share/icons/hicolor/" + file);
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        if (size == 0) {
            QFile svg(path);
            QVERIFY(svg.open(QIODevice::ReadOnly));
            QVERIFY(svg.readAll().contains("<svg"));
            return;
        }
        const QImage icon(path);
        QVERIFY2(!icon.isNull(), qPrintable(path));
        QCOMPARE(icon.size(), QSize(size, size));
    }

    // The software centre finds the description under its id, and the
    // description launches the installed menu entry.
    void metainfoLaunchesTheMenuEntry() {
        QFile metainfo(Installed("share/metainfo/" + kId + ".metainfo.xml"));
        QVERIFY2(metainfo.open(QIODevice::ReadOnly), qPrintable(metainfo.fileName()));
        const QByteArray xml = metainfo.readAll();
        QVERIFY(xml.contains("<id>" + kId.toUtf8() + "</id>"));
        const QByteArray launchable =
            "<launchable type=\"desktop-id\">" + kId.toUtf8() + ".desktop</launchable>";
        QVERIFY(xml.contains(launchable));
        QVERIFY(QFileInfo(Installed("share/applications/" + kId + ".desktop")).isFile());
    }
};

QTEST_GUILESS_MAIN(InstalledLayoutTest)
#include "installed_layout_test.moc"
