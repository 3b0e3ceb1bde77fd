// The window as a screen reader meets it through the toolkit's accessibility
// interface: the roles, names, values, relations and actions of the window,
// its links, its spinners and its date picker.
#include <QtTest>

#include <QAccessible>
#include <QToolButton>

#include "app_test_support.h"
#include "application.h"
#include "convert.h"
#include "fresh_form_test.h"

using quendra_test::Accessible;
using quendra_test::kLeftPanel;
using quendra_test::kRightPanel;
using quendra_test::TBoxRecorder;

namespace {

QString Name(QObject* object) { return Accessible(object)->text(QAccessible::Name); }

QString Description(QObject* object) { return Accessible(object)->text(QAccessible::Description); }

QString Text(QObject* object) {
    QAccessibleTextInterface* text = Accessible(object)->textInterface();
    return text != nullptr ? text->text(0, text->characterCount()) : QStringLiteral("<none>");
}

// The program that opens links, set to one that does not exist for a test.
struct MissingOpener {
    QString saved = TpsvWebLabel::OpenerProgram;
    MissingOpener() { TpsvWebLabel::OpenerProgram = QStringLiteral("/nonexistent/opener"); }
    ~MissingOpener() { TpsvWebLabel::OpenerProgram = saved; }
};

}  // namespace

class ScreenReaderTest : public FreshFormTest {
    Q_OBJECT

  private slots:
    // The generic role of a plain widget as a window is filler.
    void windowIsAFrameNamedByItsTitle() {
        QAccessibleInterface* window = Accessible(form_);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Quendra by Tovenby"));
    }

    void linksAreLinksWithAPressActionButNoFocus_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        QTest::newRow("psvWebLabel1") << "psvWebLabel1"
                                      << "Product homepage"
                                      << "http://" QUENDRA_TEST_HOMEPAGE;
        QTest::newRow("psvWebLabel2") << "psvWebLabel2"
                                      << "Email to author"
                                      << "mailto:" QUENDRA_TEST_AUTHOR_EMAIL;
    }

    void linksAreLinksWithAPressActionButNoFocus() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, target);
        auto* link = form_->findChild<TpsvWebLabel*>(control);
        QVERIFY(link != nullptr);
        QAccessibleInterface* accessible = Accessible(link);
        QCOMPARE(accessible->role(), QAccessible::Link);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(accessible->text(QAccessible::Description), target);
        QVERIFY(!accessible->state().focusable);
        QVERIFY(accessible->actionInterface() != nullptr);
        QCOMPARE(accessible->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
    }

    // "Press" opens the link in an event of its own: the call returns before
    // the opener runs, and a failure reaches the error box as a click's does.
    void pressingALinkOpensIt() {
        MissingOpener missing;
        TBoxRecorder boxes;
        QAccessibleInterface* link = Accessible(form_->psvWebLabel1);
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(boxes.Boxes.empty());
        QTRY_COMPARE(boxes.Boxes.size(), std::size_t{1});
        QCOMPARE(boxes.Boxes[0].text, QStringLiteral("ShellExecute \"" QUENDRA_TEST_HOMEPAGE
                                                     "\" Failed with Error: 2."));
    }

    void spinnerArrowsNamedAfterTheirFieldAndPanel_data() {
        QTest::addColumn<QString>("spinner");
        QTest::addColumn<QString>("panel");
        QTest::newRow("UpDown1") << "UpDown1" << kLeftPanel;
        QTest::newRow("UpDown2") << "UpDown2" << kRightPanel;
    }

    void spinnerArrowsNamedAfterTheirFieldAndPanel() {
        QFETCH(QString, spinner);
        QFETCH(QString, panel);
        auto* up_down = form_->findChild<TUpDown*>(spinner);
        QVERIFY(up_down != nullptr);
        QCOMPARE(Accessible(up_down)->role(), QAccessible::SpinBox);
        QCOMPARE(Name(up_down), QStringLiteral("Timezone"));
        QCOMPARE(Description(up_down), panel);
        QCOMPARE(Name(up_down->UpButton()), QStringLiteral("Timezone up"));
        QCOMPARE(Name(up_down->DownButton()), QStringLiteral("Timezone down"));
        QCOMPARE(Description(up_down->UpButton()), panel);
        QCOMPARE(Description(up_down->DownButton()), panel);
        QVERIFY(!Accessible(up_down->UpButton())->state().focusable);
        QVERIFY(!Accessible(up_down->DownButton())->state().focusable);
    }

    // The value is the one the next step starts from: the field's whole
    // number within the range, else the spinner's own position.
    void spinnerShowsItsValueAndRange() {
        QAccessibleValueInterface* value = Accessible(form_->UpDown2)->valueInterface();
        QVERIFY(value != nullptr);
        QCOMPARE(value->minimumValue().toInt(), -24);
        QCOMPARE(value->maximumValue().toInt(), 24);
        QCOMPARE(value->currentValue().toInt(), 0);
        form_->UpDown2->UpButton()->click();
        QCOMPARE(value->currentValue().toInt(), 1);
        form_->Edit2->setText(QStringLiteral("-7"));
        QCOMPARE(value->currentValue().toInt(), -7);
        form_->Edit2->setText(QStringLiteral("5,5"));
        QCOMPARE(value->currentValue().toInt(), 1);
        QAccessibleActionInterface* actions = Accessible(form_->UpDown2)->actionInterface();
        actions->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(form_->Edit2->text(), QStringLiteral("2"));
        actions->doAction(QAccessibleActionInterface::decreaseAction());
        actions->doAction(QAccessibleActionInterface::decreaseAction());
        QCOMPARE(form_->Edit2->text(), QStringLiteral("0"));
    }

    // Setting the value is a step to it: the field shows it, held in range.
    void settingTheSpinnerValueWritesTheField() {
        QAccessibleValueInterface* value = Accessible(form_->UpDown1)->valueInterface();
        value->setCurrentValue(12);
        QCOMPARE(form_->Edit1->text(), QStringLiteral("12"));
        value->setCurrentValue(100);
        QCOMPARE(form_->Edit1->text(), QStringLiteral("24"));
    }

    // Pressing an arrow through the screen reader steps the spinner and
    // leaves the keyboard focus where it was.
    void pressingAnArrowStepsWithoutTakingTheFocus() {
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
        QCOMPARE(QApplication::focusWidget(), form_->Button1);
        QAccessibleInterface* up = Accessible(form_->UpDown1->UpButton());
        up->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(form_->Edit1->text(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), form_->Button1);
    }

    // The toolkit's generic value of a date field reads 0 in 0..0; the
    // picker shows its date as text and offers no number value.
    void pickerShowsItsDateAsTextNotAsAValue() {
        form_->DateTimePicker2->SetDate(quendra_test::Day(2005, 1, 7));
        QAccessibleInterface* picker = Accessible(form_->DateTimePicker2);
        QCOMPARE(picker->role(), QAccessible::EditableText);
        QVERIFY(picker->valueInterface() == nullptr);
        QCOMPARE(Name(form_->DateTimePicker2), QStringLiteral("Date"));
        QCOMPARE(Description(form_->DateTimePicker2), kLeftPanel);
        QCOMPARE(Text(form_->DateTimePicker2), QStringLiteral("07.01.2005"));
        QVERIFY(picker->state().editable);
        QVERIFY(picker->state().focusable);
    }

    // A date written through the screen reader is the picker's date.
    void writingTheDateTextSetsThePickersDate() {
        QAccessibleEditableTextInterface* edit =
            Accessible(form_->DateTimePicker2)->editableTextInterface();
        QVERIFY(edit != nullptr);
        edit->replaceText(0, Text(form_->DateTimePicker2).size(), QStringLiteral("29.02.2024"));
        QCOMPARE(form_->DateTimePicker2->Date(), quendra_test::Day(2024, 2, 29));
    }

    void fieldsLabelledByTheirCaptionDescribedByTheirPanel_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("panel");
        const char* const left[][2] = {{"Edit12", "Label11"}, {"Edit17", "Label16"},
                                       {"Edit18", "Label17"}, {"Edit20", "Label19"},
                                       {"Edit21", "Label20"}, {"Edit22", "Label21"},
                                       {"Edit1", "Label1"},   {"Edit19", "Label18"}};
        const char* const right[][2] = {
            {"Edit26", "Label25"}, {"Edit2", "Label2"},   {"Edit23", "Label22"},
            {"Edit24", "Label23"}, {"Edit25", "Label24"}, {"Edit27", "Label26"},
            {"Edit28", "Label27"}, {"Edit29", "Label28"}, {"Edit30", "Label29"}};
        for (const auto& [field, caption] : left)
            QTest::newRow(field) << field << caption << kLeftPanel;
        for (const auto& [field, caption] : right)
            QTest::newRow(field) << field << caption << kRightPanel;
    }

    void fieldsLabelledByTheirCaptionDescribedByTheirPanel() {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        QFETCH(QString, panel);
        auto* edit = form_->findChild<QLineEdit*>(field);
        auto* label = form_->findChild<QLabel*>(caption);
        QVERIFY(edit != nullptr && label != nullptr);
        QCOMPARE(Description(edit), panel);
        QList<QAccessibleInterface*> labels;
        for (const auto& [other, relation] : Accessible(edit)->relations(QAccessible::Label))
            labels.append(other);
        QVERIFY2(labels.contains(Accessible(label)), qPrintable(field));
        // The other way round: the caption labels its field.
        bool labels_field = false;
        for (const auto& [other, relation] : Accessible(label)->relations(QAccessible::Labelled))
            labels_field = labels_field || other == Accessible(edit);
        QVERIFY2(labels_field, qPrintable(caption));
    }

    // A caption linked to its field adds no keyboard shortcut: labels have
    // no accelerator, so Alt+D, Alt+M... still do nothing but Alt+Q quits.
    void captionsGainNoShortcut() {
        for (QLabel* label : form_->findChildren<QLabel*>())
            QVERIFY2(!label->text().contains(u'&'), qPrintable(label->objectName()));
    }
};

int main(int argc, char** argv) {
    TApplication application(argv[0]);
    quendra::LoadRegionalFormats();
    ScreenReaderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "screen_reader_test.moc"
