// The single-line edit field: what a pasted or dropped text leaves in it.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QtTest>
#include <functional>

#include "app_test_support.h"
#include "edit.h"

using namespace quendra_test;

namespace {

// An edit field in a shown window, with the focus.
struct EditWindow {
    // Must stay declared before `edit`: members are initialised in declaration order, and the
    // field's initialiser already uses `host.get()`. The raw pointer is valid only as long as the
    // window it was built in.
    std::unique_ptr<QWidget> host = ShownHost();
    TEdit* edit = new TEdit(QString(), host.get());

    EditWindow() { edit->setGeometry(8, 32, 169, 21); }
    // Returns true only when the field really holds the focus afterwards, so tests that go on to
    // send keys to the focused widget check this result first.
    bool ShowWithFocus() {
        if (!Show(*host)) return false;
        edit->setFocus(Qt::MouseFocusReason);
        return QApplication::focusWidget() == edit;
    }
};

// The entry of the field's context menu whose text begins with `caption`.
QAction* MenuEntry(const QMenu& menu, const QString& caption) {
    // Compares only the start of the text, so an entry still matches when something such as a
    // shortcut follows the caption.
    for (QAction* action : menu.actions())
        if (action->text().startsWith(caption)) return action;
    return nullptr;
}

// A failing QVERIFY returns from this helper only, not from the test function, so the caller has
// to ask QTest whether the test has already failed.
void PasteFromContextMenu(TEdit& edit) {
    const QPoint inside(5, edit.height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, edit.mapToGlobal(inside));
    // sendEvent delivers synchronously, and the lookup below needs the menu to be open as a popup
    // by the time it returns.
    QCoreApplication::sendEvent(&edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QAction* paste = MenuEntry(*menu, QStringLiteral("&Paste"));
    QVERIFY(paste != nullptr);
    QVERIFY(paste->isEnabled());
    // Triggering the action from code involves no click on the menu, so the menu is closed
    // explicitly afterwards.
    paste->trigger();
    menu->close();
}

void DropText(TEdit& edit, const QString& text) {
    // Both events hold just a pointer to this object, so it has to outlive the two sendEvent
    // calls.
    QMimeData data;
    data.setText(text);
    // Near the right edge: in a field 169 wide and 21 high this is the point (166, 10).
    const QPoint inside(edit.width() - 3, edit.height() / 2);
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &drop);
    QVERIFY(drop.isAccepted());
}

}  // namespace

// QTest runs each private slot as a test, and a slot with the `_data` suffix supplies the rows for
// the slot of the same name without it.
class EditTest : public QObject {
    Q_OBJECT
  private slots:
    // Ctrl+V with the caret at the end of the text, or over the whole text
    // selected. The field keeps the clipboard's text up to its first
    // carriage return or line feed; nothing before the break pastes nothing.
    void pasteKeepsTheFirstLine_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("after");
        QTest::newRow("copied from a terminal") << "1105122190\n"
                                                << "" << false << "1105122190";
        // The cut falls at the carriage return, index 2, so neither the line feed nor "34"
        // arrives.
        QTest::newRow("carriage return and line feed") << "12\r\n34"
                                                       << "" << false << "12";
        QTest::newRow("carriage return alone") << "5\r6"
                                               << "" << false << "5";
        QTest::newRow("several lines") << "1\n2\n3"
                                       << "" << false << "1";
        // The caret is at the end, so "11" is followed by the pasted "05122190".
        QTest::newRow("after the text") << "05122190\n"
                                        << "11" << false << "1105122190";
        QTest::newRow("over the selection") << "1105122190\n"
                                            << "99" << true << "1105122190";
        QTest::newRow("break first") << "\n1105122190"
                                     << "77" << false << "77";
        QTest::newRow("break first, selection stays") << "\r\n"
                                                      << "77" << true << "77";
        // Blanks at either end are kept: the text is cut at a break, not trimmed.
        QTest::newRow("no break") << " 12 34 "
                                  << "" << false << " 12 34 ";
    }
    void pasteKeepsTheFirstLine() {
        QFETCH(QString, clipboard);
        QFETCH(QString, before);
        QFETCH(bool, selectAll);
        QFETCH(QString, after);
        EditWindow window;
        window.edit->setText(before);
        QVERIFY(window.ShowWithFocus());
        if (selectAll)
            window.edit->selectAll();
        else
            window.edit->end(false);
        QGuiApplication::clipboard()->setText(clipboard);
        PressOnFocus(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window.edit->text(), after);
        // The text alone can't show whether "77" was left untouched or replaced by the same
        // characters, so the selection is checked too. Of the rows above, just "break first,
        // selection stays" meets this condition.
        if (after == before && selectAll) QCOMPARE(window.edit->selectedText(), before);
    }

    // Every way a text gets into the field without typing cuts it at the
    // first line break.
    void everyWayInCutsAtTheLineBreak_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        // Four ways with two rows each give eight rows. The names must match the comparisons in
        // the test function, where a name that matches none of them is treated as a drop.
        for (const char* way : {"Ctrl+V", "Shift+Insert", "context menu", "drop"}) {
            QTest::addRow("%s", way) << way << "1105122190\n"
                                     << "1105122190";
            QTest::addRow("%s, break first", way) << way << "\n1105122190"
                                                  << "";
        }
    }
    void everyWayInCutsAtTheLineBreak() {
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(QString, after);
        EditWindow window;
        QVERIFY(window.ShowWithFocus());
        QGuiApplication::clipboard()->setText(text);
        if (way == "Ctrl+V")
            PressOnFocus(Qt::Key_V, Qt::ControlModifier);
        else if (way == "Shift+Insert")
            PressOnFocus(Qt::Key_Insert, Qt::ShiftModifier);
        else if (way == "context menu")
            PasteFromContextMenu(*window.edit);
        else
            DropText(*window.edit, text);
        // A QVERIFY that failed inside one of the helpers has only ended that helper, so this
        // stops the test before it adds a misleading text mismatch.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(window.edit->text(), after);
    }

    // A read-only field takes no paste, whatever the text.
    void readOnlyFieldTakesNoPaste() {
        EditWindow window;
        window.edit->setText(QStringLiteral("0"));
        window.edit->setReadOnly(true);
        QVERIFY(window.ShowWithFocus());
        // There is text before the break, so an unchanged field can't be explained by an empty
        // first line.
        QGuiApplication::clipboard()->setText(QStringLiteral("12\n"));
        PressOnFocus(Qt::Key_V, Qt::ControlModifier);
        // Calls the method directly as well, so the refusal is checked without depending on the
        // key press reaching it.
        window.edit->Paste();
        QCOMPARE(window.edit->text(), QStringLiteral("0"));
    }
};

int main(int argc, char** argv) {
    // Constructed before the test object and the widgets its functions create, since Qt needs an
    // application object before any widget exists.
    RecordingApplication app(argc, argv);
    EditTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "edit_test.moc"
