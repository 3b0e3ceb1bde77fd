// The spinner: arrow buttons and keys stepping its bound field.
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "app_test_support.h"
#include "up_down.h"

using namespace quendra_test;

namespace {

// A spinner bound to its field in a shown window, as the form places them.
struct SpinnerWindow {
    // Declared first, so it exists when the two controls below are created as its children; it
    // owns them and deletes them with itself.
    std::unique_ptr<QWidget> host = ShownHost();
    QLineEdit* field = new QLineEdit(host.get());
    TUpDown* spinner = new TUpDown(host.get());

    // Range and step are set before the binding, which writes the position into the field, so the
    // field reads "0" once this constructor returns.
    SpinnerWindow() {
        field->setGeometry(8, 72, 50, 21);
        spinner->setGeometry(58, 72, 15, 21);
        spinner->Min = -24;
        spinner->Max = 24;
        spinner->Increment = 1;
        spinner->SetAssociate(field);
    }
    // Any character other than 'u' clicks the down arrow.
    void Click(QChar arrow) const {
        QTest::mouseClick(arrow == u'u' ? spinner->UpButton() : spinner->DownButton(),
                          Qt::LeftButton);
    }
};

}  // namespace

class UpDownTest : public QObject {
    Q_OBJECT
  private slots:
    // The list of escaped errors belongs to the application and outlives a test, so it is emptied
    // before each test function and each data row.
    void init() { App().Escaped.clear(); }

    void bindingWritesThePosition() {
        SpinnerWindow w;
        QCOMPARE(w.field->text(), QStringLiteral("0"));
        w.spinner->SetPosition(-7);
        QCOMPARE(w.field->text(), QStringLiteral("-7"));
    }

    void arrowClicksStepWithinBounds_data() {
        QTest::addColumn<QString>("arrows");  // one 'u' or 'd' per click
        QTest::addColumn<QString>("expected");
        QTest::newRow("24 up") << QString(24, u'u') << "24";
        QTest::newRow("25 up stays at 24") << QString(25, u'u') << "24";
        QTest::newRow("24 down") << QString(24, u'd') << "-24";
        QTest::newRow("25 down stays at -24") << QString(25, u'd') << "-24";
        // Clicks beyond a bound are dropped, not saved up: after 30 clicks up the position is 24,
        // so one click down gives 23. Had the position run on to 30, the field would still read 24
        // after that click.
        QTest::newRow("30 up, 1 down") << QString(30, u'u') + u'd' << "23";
        QTest::newRow("30 down, 1 up") << QString(30, u'd') + u'u' << "-23";
        QTest::newRow("up, down, down") << "udd"
                                        << "-1";
    }
    void arrowClicksStepWithinBounds() {
        QFETCH(QString, arrows);
        QFETCH(QString, expected);
        SpinnerWindow w;
        QVERIFY(Show(*w.host));
        for (QChar arrow : arrows) w.Click(arrow);
        // Text and position are compared separately, as the field could show the right number
        // while the spinner keeps another.
        QCOMPARE(w.field->text(), expected);
        QCOMPARE(w.spinner->Position(), expected.toInt());
    }

    void arrowsSitUpAboveDown() {
        SpinnerWindow w;
        QVERIFY(Show(*w.host));
        const QRect up = w.spinner->UpButton()->geometry();
        const QRect down = w.spinner->DownButton()->geometry();
        QCOMPARE(up.top(), 0);
        // QRect::bottom() is top + height - 1, hence the + 1: an up arrow 10 high ends at bottom()
        // 9, and the down arrow must begin at 10.
        QCOMPARE(up.bottom() + 1, down.top());
        QCOMPARE(down.bottom() + 1, w.spinner->height());
        QCOMPARE(up.width(), w.spinner->width());
        QCOMPARE(down.width(), w.spinner->width());
    }

    void heldArrowRepeatsByOne_data() {
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("limit");
        QTest::newRow("up from 0") << true << "0" << 24;
        QTest::newRow("down from 0") << false << "0" << -24;
        QTest::newRow("up from 22 stops at 24") << true << "22" << 24;
    }
    void heldArrowRepeatsByOne() {
        QFETCH(bool, up);
        QFETCH(QString, start);
        QFETCH(int, limit);
        SpinnerWindow w;
        QVERIFY(Show(*w.host));
        // The start text is set before the recorder is connected, so it does not count as a step.
        w.field->setText(start);
        QToolButton* arrow = up ? w.spinner->UpButton() : w.spinner->DownButton();
        QStringList texts;
        connect(w.field, &QLineEdit::textChanged, [&](const QString& text) { texts << text; });
        int repeats = 0;
        // A held button that repeats emits clicked for each repeat and once more on release, so
        // the count is copied while the button is still down.
        connect(arrow, &QToolButton::clicked, [&] { ++repeats; });

        QTest::mousePress(arrow, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(repeats >= 5, 5000);
        const int repeatsHeld = repeats;
        const QStringList textsHeld = texts;
        QTest::mouseRelease(arrow, Qt::LeftButton);
        // Three repeat intervals give a repeat that ran on, or a step made on release, time to
        // show up in the recorded texts.
        QTest::qWait(3 * TUpDown::kRepeatIntervalMs);

        // One step as the arrow goes down, one per repeat, none on release.
        QCOMPARE(texts, textsHeld);
        QStringList expected;
        const int direction = up ? 1 : -1;
        // One pass for the press and one for each repeat. From 22 with 5 repeats that is six
        // passes: 23, 24, then four that add nothing, because a step at the limit leaves the text
        // unchanged and textChanged stays silent.
        for (int i = 1, value = start.toInt(); i <= repeatsHeld + 1; ++i) {
            if (value != limit) {
                value += direction;
                expected << QString::number(value);
            }
        }
        QCOMPARE(texts, expected);
    }

    void arrowKeysInTheFieldStep_data() {
        QTest::addColumn<QString>("keys");  // 'u' Up, 'd' Down
        QTest::addColumn<QString>("expected");
        QTest::newRow("3 up") << "uuu"
                              << "3";
        QTest::newRow("2 down") << "dd"
                                << "-2";
        QTest::newRow("30 up stays at 24") << QString(30, u'u') << "24";
        QTest::newRow("30 down stays at -24") << QString(30, u'd') << "-24";
    }
    void arrowKeysInTheFieldStep() {
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        SpinnerWindow w;
        QVERIFY(Show(*w.host));
        w.field->setFocus();
        for (QChar key : keys) QTest::keyClick(w.field, key == u'u' ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(w.field->text(), expected);
    }

    void typedTextWaitsForAStep_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("afterStep");
        // The spinner stands at 3 before the typing.
        QTest::newRow("fraction, from own position") << "5.5" << true << "4";
        // 100 lies outside -24..24, so the step ignores it and starts from the spinner's own 3: up
        // gives 4, down gives 2.
        QTest::newRow("beyond range, up") << "100" << true << "4";
        QTest::newRow("beyond range, down") << "100" << false << "2";
        QTest::newRow("below range") << "-25" << true << "4";
        QTest::newRow("whole number in range") << "-7" << true << "-6";
        QTest::newRow("top of range, up") << "24" << true << "24";
        QTest::newRow("bottom of range, down") << "-24" << false << "-24";
        // A sign or a blank in front makes the text unusable although its number is in range: the
        // result is 3 + 1 = 4, not 5 + 1 = 6.
        QTest::newRow("plus sign") << "+5" << true << "4";
        QTest::newRow("blank before") << " 5" << true << "4";
        QTest::newRow("letters") << "abc" << false << "2";
        QTest::newRow("empty") << "" << true << "4";
    }
    void typedTextWaitsForAStep() {
        QFETCH(QString, typed);
        QFETCH(bool, up);
        QFETCH(QString, afterStep);
        SpinnerWindow w;
        QVERIFY(Show(*w.host));
        w.spinner->SetPosition(3);
        w.field->setFocus();
        w.field->selectAll();
        // The old text is removed by a key, as a user would do it; in the "empty" row nothing is
        // typed after it.
        QTest::keyClick(w.field, Qt::Key_Delete);
        QTest::keyClicks(w.field, typed);
        // Gives a delayed reaction to the typing time to happen before text and position are
        // checked for being unchanged.
        QTest::qWait(50);
        QCOMPARE(w.field->text(), typed);
        QCOMPARE(w.spinner->Position(), 3);
        w.Click(up ? u'u' : u'd');
        QCOMPARE(w.field->text(), afterStep);
    }

    void spinnerNeverTakesFocus() {
        SpinnerWindow w;
        QVERIFY(Show(*w.host));
        w.field->setFocus();
        // Waits, because focus depends on the window being active, which the window system reports
        // through the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), w.field);
        w.Click(u'u');
        QCOMPARE(QApplication::focusWidget(), w.field);
        QCOMPARE(w.spinner->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w.spinner->UpButton()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w.spinner->DownButton()->focusPolicy(), Qt::NoFocus);
    }
};

int main(int argc, char** argv) {
    // Qt needs the application object before the first widget is created.
    RecordingApplication app(argc, argv);
    UpDownTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "up_down_test.moc"
