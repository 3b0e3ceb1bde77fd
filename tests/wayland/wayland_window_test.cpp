// The window as a native Wayland client, on a compositor that activates no
// window (weston's headless back end has no keyboard): the error box still
// opens over the window, maximising leaves the window as it was, and a
// conversion runs as anywhere else.
#include <QtTest>

#include <QMessageBox>
#include <QWindow>

#include "app_test_support.h"
#include "application.h"
#include "convert.h"
#include "quendra/regional_formats.h"

using quendra_test::TBoxRecorder;

class WaylandWindowTest : public QObject {
    Q_OBJECT

  private:
    TForm1* form_ = nullptr;

  private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland")); }

    void init() {
        form_ = new TForm1();
        MainForm = form_;
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_, 30000));
    }

    void cleanup() {
        MainForm = nullptr;
        delete form_;
        form_ = nullptr;
    }

    // Without an active window the box had no owner and opened on its own,
    // wherever the compositor put it.
    void errorBoxOpensOverItsWindow() {
        QWindow* transient_parent = nullptr;
        TBoxRecorder boxes([&](QMessageBox& box) {
            box.show();
            if (QTest::qWaitForWindowExposed(&box, 30000))
                transient_parent = box.windowHandle()->transientParent();
            box.close();
        });
        form_->Edit26->setText(QString());
        form_->Button2->click();
        QCOMPARE(boxes.Boxes.size(), std::size_t{1});
        QCOMPARE(boxes.Boxes[0].title, QStringLiteral("Quendra"));
        QCOMPARE(boxes.Boxes[0].owner, form_);
        QCOMPARE(transient_parent, form_->windowHandle());
    }

    // The title bar that the toolkit draws here offers a maximise button even
    // on this window of fixed size; the button asks for the state as below.
    // The compositor maximises the window, which must then not paint at its
    // own size (that broke the connection and ended the program): the window
    // ends in its normal state at its own size, and keeps painting.
    void maximiseLeavesTheWindowAsItWas() {
        const QSize size = form_->size();
        QCOMPARE(form_->minimumSize(), size);
        form_->windowHandle()->setWindowStates(Qt::WindowMaximized);
        auto backToNormal = [&] {
            form_->update();
            return form_->windowHandle()->windowStates() == Qt::WindowNoState &&
                   form_->size() == size && form_->minimumSize() == size &&
                   form_->maximumSize() == size;
        };
        QTRY_VERIFY_WITH_TIMEOUT(backToNormal(), 30000);
    }

    // The error box has a fixed size too, and the same title bar offers to
    // maximise it: answering the compositor with a box of its own size broke
    // the connection, which ended the program.
    void maximisingTheErrorBoxLeavesItAsItWas() {
        bool back_to_normal = false;
        TBoxRecorder boxes([&](QMessageBox& box) {
            box.show();
            if (!QTest::qWaitForWindowExposed(&box, 30000)) return;
            const QSize size = box.size();
            box.windowHandle()->setWindowStates(Qt::WindowMaximized);
            back_to_normal = QTest::qWaitFor(
                [&] {
                    box.update();
                    return box.windowHandle()->windowStates() == Qt::WindowNoState &&
                           box.size() == size && box.minimumSize() == size &&
                           box.maximumSize() == size;
                },
                30000);
            box.close();
        });
        form_->Edit26->setText(QString());
        form_->Button2->click();
        QCOMPARE(boxes.Boxes.size(), std::size_t{1});
        QVERIFY(back_to_normal);
    }

    // A conversion runs as anywhere else.
    void convertsOnWayland() {
        form_->Edit26->setText(QStringLiteral("1105122190"));
        form_->Edit2->setText(QStringLiteral("1"));
        form_->Button2->click();
        QCOMPARE(form_->Edit30->text(), QStringLiteral("07.01.2005 19:23:10"));
    }
};

int main(int argc, char** argv) {
    TApplication application(argv[0]);
    application.setApplicationName(QStringLiteral("Quendra"));
    quendra::LoadRegionalFormats();
    WaylandWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "wayland_window_test.moc"
