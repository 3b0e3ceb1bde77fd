#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <utility>

#include "date_time_picker.h"
#include "form.h"
#include "qt_text.h"
#include "up_down.h"
#include "web_label.h"

namespace {

// The link label: a link that the screen reader's "Press" opens. It opens
// in an event of its own, so that the accessibility call returns at once
// and a failure reaches the error box like any other error of an event.
class TLinkAccessible : public QAccessibleWidget {
  public:
    explicit TLinkAccessible(TpsvWebLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return Label()->text();
        if (kind == QAccessible::Description) return Label()->Target();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override {
        if (action != pressAction()) return;
        TpsvWebLabel* label = Label();
        QMetaObject::invokeMethod(
            label, [label] { label->OpenLink(); }, Qt::QueuedConnection);
    }

  private:
    TpsvWebLabel* Label() const { return static_cast<TpsvWebLabel*>(widget()); }
};

// The spinner: a spin button whose value is the one its next step starts
// from; setting the value writes it into the field, as a step does.
class TUpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit TUpDownAccessible(TUpDown* up_down)
        : QAccessibleWidget(up_down, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return UpDown()->StartPosition(); }
    void setCurrentValue(const QVariant& value) override { UpDown()->SetPosition(value.toInt()); }
    QVariant maximumValue() const override { return UpDown()->Max; }
    QVariant minimumValue() const override { return UpDown()->Min; }
    QVariant minimumStepSize() const override { return UpDown()->Increment; }

    // Increase and Decrease click the arrows, one step each.
    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    void doAction(const QString& action) override {
        if (action == increaseAction()) UpDown()->UpButton()->click();
        if (action == decreaseAction()) UpDown()->DownButton()->click();
    }

  private:
    TUpDown* UpDown() const { return static_cast<TUpDown*>(widget()); }
};

// The date picker: an editable text holding the date as the field shows it.
// It offers no number value: a date is no point on a scale a screen reader
// could step along, and the toolkit's generic value for it reads 0. The
// picker's own line edit has no node of its own, so the picker speaks for it.
class TDateTimePickerAccessible : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface {
  public:
    explicit TDateTimePickerAccessible(TDateTimePicker* picker)
        : QAccessibleWidget(picker, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        return state;
    }

    // The text, its caret and its one selection are those of the line edit.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return Edit()->text();
        return QAccessibleWidget::text(kind);
    }
    QString text(int start, int end) const override {
        return Edit()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(Edit()->text().size()); }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !Edit()->hasSelectedText()) return;
        *start = Edit()->selectionStart();
        *end = *start + int(Edit()->selectedText().size());
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { Edit()->deselect(); }
    void setSelection(int, int start, int end) override {
        Edit()->setSelection(start, end - start);
    }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

    // An edit is typing: the picker takes the date the new text shows.
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        QString whole = Edit()->text();
        whole.replace(start, end - start, text);
        Edit()->setText(whole);
    }

  private:
    QLineEdit* Edit() const {
        return widget()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

QAccessibleInterface* QuendraInterface(const QString&, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* label = qobject_cast<TpsvWebLabel*>(widget)) return new TLinkAccessible(label);
    if (auto* up_down = qobject_cast<TUpDown*>(widget)) return new TUpDownAccessible(up_down);
    if (auto* picker = qobject_cast<TDateTimePicker*>(widget))
        return new TDateTimePickerAccessible(picker);
    // A plain widget as a window is a filler to the toolkit; ours is a frame.
    if (dynamic_cast<TForm*>(widget) != nullptr && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

// The title of the panel `info` stands in; empty for the window's own row.
QString PanelTitle(const quendra_window::TControlInfo& info) {
    if (info.Parent == quendra_window::TControl::Form1) return {};
    return QtText(quendra_window::Control(info.Parent).Caption);
}

void DescribeSpinner(TUpDown* up_down, const QString& caption, const QString& panel) {
    up_down->setAccessibleName(caption);
    up_down->setAccessibleDescription(panel);
    up_down->UpButton()->setAccessibleName(caption + QStringLiteral(" up"));
    up_down->UpButton()->setAccessibleDescription(panel);
    up_down->DownButton()->setAccessibleName(caption + QStringLiteral(" down"));
    up_down->DownButton()->setAccessibleDescription(panel);
}

}  // namespace

void InstallAccessibleInterfaces() {
    static const bool kInstalled = [] {
        QAccessible::installFactory(&QuendraInterface);
        return true;
    }();
    (void)kInstalled;
}

// A field is named as its caption says (the whole date and time, captioned
// "or", and the picker for what they hold) and linked to its caption; the
// panel's title tells the two "Unix timestamp" fields (and the other pairs)
// apart. Labels have no accelerator, so a buddy adds no key.
void DescribeForScreenReaders(const TControlWidgets& controls) {
    using quendra_window::TControlKind;
    for (const quendra_window::TControlInfo& info : quendra_window::Controls()) {
        QWidget* control = controls.at(info.Id);
        const QString panel = PanelTitle(info);
        if (info.Kind == TControlKind::Edit || info.Kind == TControlKind::DatePicker) {
            control->setAccessibleName(QtText(info.AccessibleName));
            if (!panel.isEmpty()) control->setAccessibleDescription(panel);
        }
        if (info.Kind == TControlKind::Edit)
            if (const auto caption = quendra_window::CaptionLabel(info.Id))
                static_cast<QLabel*>(controls.at(*caption))->setBuddy(control);
        if (info.Kind == TControlKind::UpDown) {
            const auto& associate =
                quendra_window::Control(quendra_window::Spinner(info.Id).Associate);
            DescribeSpinner(static_cast<TUpDown*>(control), QtText(associate.AccessibleName),
                            panel);
        }
    }
}
