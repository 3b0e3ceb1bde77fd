#include "up_down.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <optional>

#include "quendra/number_text.h"

namespace {

// "-7" -> -7, "12" -> 12; anything else (sign "+", blanks, fractions, other
// characters, an empty text, a value beyond int) -> none.
std::optional<int> PlainWholeNumber(const QString& text) {
    const qsizetype first = text.startsWith(u'-') ? 1 : 0;
    if (text.size() == first) return std::nullopt;
    for (qsizetype i = first; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    // A held arrow repeats at one constant pace: no acceleration, so the
    // value always moves by one step per repeat.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(TUpDown::kRepeatDelayMs);
    button->setAutoRepeatInterval(TUpDown::kRepeatIntervalMs);
    return button;
}

}  // namespace

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), up_(MakeArrow(this, Qt::UpArrow)), down_(MakeArrow(this, Qt::DownArrow)) {
    setFocusPolicy(Qt::NoFocus);
    // `pressed` fires once when the arrow goes down and once per auto-repeat,
    // but not on release, so a click is one step and a hold one more per
    // repeat.
    connect(up_, &QToolButton::pressed, this, [this] { Step(+1); });
    connect(down_, &QToolButton::pressed, this, [this] { Step(-1); });
}

void TUpDown::SetAssociate(QLineEdit* field) {
    if (associate_ != nullptr) associate_->removeEventFilter(this);
    associate_ = field;
    if (associate_ != nullptr) associate_->installEventFilter(this);
    SetPosition(position_);
}

void TUpDown::SetPosition(int position) {
    position_ = Min <= Max ? std::clamp(position, Min, Max) : position;
    if (associate_ != nullptr)
        associate_->setText(QString::fromStdString(quendra::IntegerToText(position_)));
    // A screen reader following the spinner hears the new value.
    QAccessibleValueChangeEvent changed(this, position_);
    QAccessible::updateAccessibility(&changed);
}

int TUpDown::StartPosition() const {
    if (associate_ == nullptr) return position_;
    const std::optional<int> typed = PlainWholeNumber(associate_->text());
    if (typed && *typed >= Min && *typed <= Max) return *typed;
    return position_;
}

void TUpDown::Step(int direction) {
    const long long next =
        static_cast<long long>(StartPosition()) + static_cast<long long>(direction) * Increment;
    // Held within int here; SetPosition holds it within Min..Max.
    SetPosition(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    // The type first: a field being destroyed still sends events, and is no
    // longer a QLineEdit to compare with.
    if (event->type() == QEvent::KeyPress && watched == associate_.get()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Up) {
                Step(+1);
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                Step(-1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent* event) {
    // Up arrow in the top half, down arrow in the rest, both the full width.
    const int upHeight = height() / 2;
    up_->setGeometry(0, 0, width(), upHeight);
    down_->setGeometry(0, upHeight, width(), height() - upHeight);
    QWidget::resizeEvent(event);
}
