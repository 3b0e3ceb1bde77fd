// What a screen reader learns about the window's fields through the toolkit's
// accessibility interface: each field's name, the panel it sits in, and
// whether it can be edited.
#include <QtTest>

#include <QAccessible>
#include <QDateEdit>
#include <QLineEdit>
#include <QSet>

#include "app_test_support.h"
#include "application.h"
#include "convert.h"
#include "fresh_form_test.h"
#include "quendra/regional_formats.h"

using quendra_test::Accessible;
using quendra_test::kLeftPanel;
using quendra_test::kRightPanel;

namespace {

// The input and output fields of the window: edit fields and the date picker.
QList<QWidget*> Fields(QWidget* window) {
    QList<QWidget*> fields;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(child) != nullptr ||
            qobject_cast<QDateEdit*>(child) != nullptr)
            fields.append(child);
    return fields;
}

bool IsOwnLineEdit(QWidget* field) {
    // The date picker's own line edit is part of the picker, not a field.
    return qobject_cast<QDateEdit*>(field->parentWidget()) == nullptr;
}

}  // namespace

class AccessibilityTest : public FreshFormTest {
    Q_OBJECT

  private slots:
    void fieldNamedAfterItsCaption_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("readOnly");

        struct Case {
            const char* field;
            const char* name;
            const QString& panel;
            bool read_only;
        };
        const Case cases[] = {
            {"DateTimePicker2", "Date", kLeftPanel, false},
            {"Edit12", "Day", kLeftPanel, true},
            {"Edit17", "Month", kLeftPanel, true},
            {"Edit18", "Year", kLeftPanel, true},
            {"Edit20", "Hour", kLeftPanel, false},
            {"Edit21", "Min", kLeftPanel, false},
            {"Edit22", "Sec", kLeftPanel, false},
            {"Edit1", "Timezone", kLeftPanel, false},
            {"Edit19", "Unix timestamp", kLeftPanel, true},
            {"Edit26", "Unix timestamp", kRightPanel, false},
            {"Edit2", "Timezone", kRightPanel, false},
            {"Edit23", "Day", kRightPanel, true},
            {"Edit24", "Month", kRightPanel, true},
            {"Edit25", "Year", kRightPanel, true},
            {"Edit27", "Hour", kRightPanel, true},
            {"Edit28", "Min", kRightPanel, true},
            {"Edit29", "Sec", kRightPanel, true},
            {"Edit30", "Date and time", kRightPanel, true},
        };
        for (const Case& c : cases)
            QTest::newRow(c.field) << c.field << c.name << c.panel << c.read_only;
    }

    // The name, then the panel around it, as a screen reader announces them;
    // an output field is announced as read-only.
    void fieldNamedAfterItsCaption() {
        QFETCH(QString, field);
        QFETCH(QString, name);
        QFETCH(QString, panel);
        QFETCH(bool, readOnly);
        QWidget* widget = form_->findChild<QWidget*>(field);
        QVERIFY(widget != nullptr);
        QAccessibleInterface* accessible = Accessible(widget);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QVERIFY(accessible->parent() != nullptr);
        QCOMPARE(accessible->parent()->text(QAccessible::Name), panel);
        QCOMPARE(bool(accessible->state().readOnly), readOnly);
    }

    // No field is left nameless, and no two fields of one panel share a name.
    void everyFieldHasANameOfItsOwnInItsPanel() {
        QHash<QWidget*, QSet<QString>> names_by_panel;
        int fields = 0;
        for (QWidget* field : Fields(form_)) {
            if (!IsOwnLineEdit(field)) continue;
            const QString name = Accessible(field)->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(field->objectName()));
            QSet<QString>& names = names_by_panel[field->parentWidget()];
            QVERIFY2(!names.contains(name), qPrintable(field->objectName() + ": " + name));
            names.insert(name);
            ++fields;
        }
        QCOMPARE(fields, 18);
    }

    // The buttons and links are announced by their captions, without "&".
    void buttonsAndLinksNamedByTheirCaptions_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        const char* const cases[][2] = {{"Button1", "Quit"},
                                        {"Button2", "Unix to DateTime"},
                                        {"Button3", "DateTime to Unix"},
                                        {"psvWebLabel1", "Product homepage"},
                                        {"psvWebLabel2", "Email to author"}};
        for (const auto& [control, name] : cases) QTest::newRow(control) << control << name;
    }

    void buttonsAndLinksNamedByTheirCaptions() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QWidget* widget = form_->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        QCOMPARE(Accessible(widget)->text(QAccessible::Name), name);
    }
};

int main(int argc, char** argv) {
    TApplication application(argv[0]);
    quendra::LoadRegionalFormats();
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
