/*
 * Swaps a message box's label for a scrolling view when the wrapped text exceeds half the screen
 * in either direction. The label's font decides the measurement, and the view then takes over the
 * label's grid cell. The box must already hold its text, since both steps read it.
 */
#include "message_text.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <climits>

namespace {

// With no screen at all, the fallback area leaves limits of 400 by 300 pixels.
QRect ScreenArea(const QMessageBox& box) {
    const QWidget* owner = box.parentWidget();
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

QPlainTextEdit* NewTextView(QMessageBox& box, const QLabel& label, QSize size) {
    auto* view = new QPlainTextEdit(&box);
    view->setObjectName(QStringLiteral("qt_msgbox_long_text"));
    view->setFont(label.font());
    view->setPlainText(box.text());
    view->setReadOnly(true);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setFrameShape(QFrame::NoFrame);
    view->setFocusPolicy(Qt::NoFocus);  // OK keeps the focus; the wheel still scrolls
    view->setBackgroundVisible(false);
    QPalette colors = view->palette();
    colors.setColor(QPalette::Base, box.palette().color(QPalette::Window));
    view->setPalette(colors);
    view->setFixedSize(size);
    return view;
}

}  // namespace

void FitMessageToScreen(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (label == nullptr || grid == nullptr) return;
    const QRect area = ScreenArea(box);
    const int max_width = area.width() / 2;
    const int max_height = area.height() / 2;
    // The height is practically unbounded, so the full wrapped height comes back; a width above
    // max_width means a word that could not be broken.
    const QRect needed =
        QFontMetrics(label->font())
            .boundingRect(QRect(0, 0, max_width, INT_MAX / 2), Qt::TextWordWrap, box.text());
    if (needed.width() <= max_width && needed.height() <= max_height) return;

    const int scroll_bar = box.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With 16-pixel lines and a limit of 540, a text 300 high gets 332, and one 900 high gets 540.
    const int height = std::min(max_height, needed.height() + 2 * label->fontMetrics().height());
    QPlainTextEdit* view = NewTextView(box, *label, QSize(max_width + scroll_bar, height));
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    // Hidden rather than deleted, because the label belongs to QMessageBox; both widgets now share
    // one cell.
    label->hide();
    grid->addWidget(view, row, column, rows, columns);
}
