#include "group_box_style.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cstddef>

namespace {

// The frame keeps this gap below the title (and above the box's top edge
// when there is no title), as Fusion's does.
constexpr int kTitleGap = 3;

const QColor kLine(0x75, 0x75, 0x75, 0x32);
// The outer line's pixels from each corner inwards: the corner is rounded off.
const QColor kLineCorner[] = {
    {0x27, 0x27, 0x27, 0x0d}, {0x5f, 0x5f, 0x5f, 0x36}, {0x6c, 0x6c, 0x6c, 0x34}};
const QColor kInnerLine(0, 0, 0, 0x07);
const QColor kInnerCorner[] = {{0x5a, 0x5a, 0x5a, 0x1f}};
const QColor kFace(0, 0, 0, 0x03);

// A one-pixel ring around `ring` in `edge`; `corner` gives the pixels from
// each corner along both of its sides, the corner itself first.
template <std::size_t N>
void DrawRing(QPainter& painter, const QRect& ring, const QColor& edge, const QColor (&corner)[N]) {
    const int n = static_cast<int>(N);
    painter.fillRect(ring.left() + n, ring.top(), ring.width() - 2 * n, 1, edge);
    painter.fillRect(ring.left() + n, ring.bottom(), ring.width() - 2 * n, 1, edge);
    painter.fillRect(ring.left(), ring.top() + n, 1, ring.height() - 2 * n, edge);
    painter.fillRect(ring.right(), ring.top() + n, 1, ring.height() - 2 * n, edge);
    for (const QPoint& at :
         {ring.topLeft(), ring.topRight(), ring.bottomLeft(), ring.bottomRight()}) {
        const int inward_x = at.x() == ring.left() ? 1 : -1;
        const int inward_y = at.y() == ring.top() ? 1 : -1;
        painter.fillRect(at.x(), at.y(), 1, 1, corner[0]);
        for (int step = 1; step < n; ++step) {
            painter.fillRect(at.x() + step * inward_x, at.y(), 1, 1, corner[step]);
            painter.fillRect(at.x(), at.y() + step * inward_y, 1, 1, corner[step]);
        }
    }
}

// The frame's area starts below the title; its first row and column stay
// clear, as Fusion leaves them.
QRect FrameArea(const QStyle& style, const QStyleOption& option, const QWidget* widget) {
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    int top = kTitleGap;
    if (box == nullptr || box->isCheckable() || !box->title().isEmpty()) {
        const int indicator =
            style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, widget);
        top += std::max(indicator, option.fontMetrics.height());
    }
    return option.rect.adjusted(1, top + 1, 0, 0);
}

}  // namespace

TGroupBoxStyle::TGroupBoxStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void TGroupBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameGroupBox || option == nullptr || painter == nullptr)
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    const QRect area = FrameArea(*this, *option, widget);
    if (area.width() < 4 || area.height() < 4) return;
    const QRect inner = area.adjusted(1, 1, -1, -1);
    painter->fillRect(inner.adjusted(1, 1, -1, -1), kFace);
    DrawRing(*painter, inner, kInnerLine, kInnerCorner);
    DrawRing(*painter, area, kLine, kLineCorner);
}

void UseDirectGroupBoxFrame(QGroupBox& box) {
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return;
    // One style for every box of the application, gone with it.
    static QPointer<TGroupBoxStyle> style;
    if (style == nullptr) {
        style = new TGroupBoxStyle();
        style->setParent(QCoreApplication::instance());
    }
    box.setStyle(style);
}
