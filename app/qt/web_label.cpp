#include "web_label.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QToolTip>
#include <string>

#include "opener.h"
#include "qt_text.h"
#include "quendra/exceptions.h"

namespace {

using quendra_window::kHintPauseMs;
using quendra_window::kHintShowMs;

static_assert(TpsvWebLabel::kOpenerNotStarted == TOpenerWatch::kNotStarted);
static_assert(TpsvWebLabel::kOpenerCrashed == TOpenerWatch::kCrashed);

QFont LinkFont() {
    // Asked once for all labels, from the family list the window's fonts have
    // read already: hasFamily() would first have the desktop's font
    // configuration resolve the name as an alias, a search of its own before
    // the window is shown.
    static const bool kHasTahoma =
        QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
    QFont font;
    if (kHasTahoma) {
        font.setFamily(QStringLiteral("Tahoma"));
    } else {
        // The name the window measures its scale with: both then share one
        // loaded font, where "sans-serif", unknown to the font database as a
        // family, went through its fallback search to the same face.
        font.setFamily(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(11);
    font.setUnderline(true);
    return font;
}

}  // namespace

TpsvWebLabel::TpsvWebLabel(QWidget* parent) : QLabel(parent) {
    setFont(LinkFont());
    SetTextColor(ToQColor(quendra_window::kLinkColor));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    hintTimer_.setSingleShot(true);
    hintTimer_.setTimerType(Qt::PreciseTimer);
    hintTimer_.setInterval(kHintPauseMs);
    connect(&hintTimer_, &QTimer::timeout, this, &TpsvWebLabel::ShowHint);
}

void TpsvWebLabel::SetTextColor(const QColor& color) {
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

QString TpsvWebLabel::Target() const { return QtText(quendra_window::LinkPrefix(LinkType)) + Link; }

void TpsvWebLabel::OpenLink() {
    const QString link = Link;
    // The error is raised in an event of its own, so that it unwinds from
    // the event dispatch alone.
    auto fail = [this, link](int error) {
        QMetaObject::invokeMethod(
            this,
            [link, error] {
                throw quendra::Exception(quendra_window::LinkFailureMessage(Utf8Text(link), error));
            },
            Qt::QueuedConnection);
    };
    TOpenerWatch::Start(OpenerProgram, Target(), HandOverMs, this, fail);
}

bool TpsvWebLabel::event(QEvent* event) {
    // The hint keeps its own times (ShowHint), not the platform's tool tip
    // delay.
    if (event->type() == QEvent::ToolTip) {
        event->accept();
        return true;
    }
    return QLabel::event(event);
}

void TpsvWebLabel::enterEvent(QEnterEvent* event) {
    if (!hovered_) {
        hovered_ = true;
        colorBeforeHover_ = palette().color(QPalette::WindowText);
        SetTextColor(FocusColor);
    }
    if (!toolTip().isEmpty()) hintTimer_.start();
    QLabel::enterEvent(event);
}

void TpsvWebLabel::leaveEvent(QEvent* event) {
    hintTimer_.stop();
    if (hovered_) {
        hovered_ = false;
        SetTextColor(colorBeforeHover_);
    }
    QLabel::leaveEvent(event);
}

void TpsvWebLabel::ShowHint() {
    QToolTip::showText(QCursor::pos(), toolTip(), this, rect(), kHintShowMs);
}

void TpsvWebLabel::mousePressEvent(QMouseEvent* event) {
    // The link opens as the button goes down, whichever button it is.
    hintTimer_.stop();
    event->accept();
    OpenLink();
}

void TpsvWebLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click arrives as this event alone.
    hintTimer_.stop();
    event->accept();
    OpenLink();
}
