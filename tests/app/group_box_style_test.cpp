// The group-box frame drawn directly looks as Fusion's own picture of it.
#include <QGroupBox>
#include <QPainter>
#include <QStyleFactory>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "group_box_style.h"

namespace {

// The box as `style` paints it over the window colour.
QImage Painted(QGroupBox& box, QStyle* style) {
    // The box does not take ownership of the style and still points to it after this returns, so
    // the caller keeps `style` alive until the box gets another one.
    box.setStyle(style);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; the fill gives both pictures the same ground
    // wherever the frame is not drawn or is translucent.
    image.fill(box.palette().color(QPalette::Window));
    box.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

// The largest gap in any one channel, not their sum: (10, 20, 30) against (12, 20, 27) with equal
// alpha gives 3.
int ChannelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// Pixels that differ by more than `tolerance` in some channel.
int PixelsApart(const QImage& a, const QImage& b, int tolerance) {
    // Each comparison adds 0 or 1. With a tolerance of 2, a pixel whose worst channel is off by 2
    // adds nothing, one off by 3 adds 1.
    int apart = 0;
    // The bounds come from `a` alone, so `b` must be at least as large; the callers make all their
    // images at box.size().
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            apart += ChannelDifference(a.pixel(x, y), b.pixel(x, y)) > tolerance;
    return apart;
}

}  // namespace

class GroupBoxStyleTest : public QObject {
    Q_OBJECT
  private slots:
    void looksAsFusionDrawsIt_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("the window's panel")
            << "DateTime to Unix timestamp" << false << QSize(257, 217) << 8;
        QTest::newRow("larger font")
            << "Unix timestamp to DateTime" << false << QSize(300, 260) << 14;
        QTest::newRow("no title") << "" << false << QSize(120, 60) << 8;
        // Differs from the row above only in the check box, which stands in the title line without
        // any text.
        QTest::newRow("checkable, no title") << "" << true << QSize(120, 60) << 8;
        QTest::newRow("small") << "x" << false << QSize(30, 40) << 8;
    }

    void looksAsFusionDrawsIt() {
        QFETCH(QString, title);
        QFETCH(bool, checkable);
        QFETCH(QSize, size);
        QFETCH(int, pointSize);
        QGroupBox box(title);
        box.setCheckable(checkable);
        QFont font = box.font();
        font.setPointSize(pointSize);
        box.setFont(font);
        box.resize(size);
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        TGroupBoxStyle direct;
        // Both pictures come from the same box, so title, font, size and palette are equal and
        // only the style can make a difference.
        const QImage expected = Painted(box, fusion.get());
        const QImage actual = Painted(box, &direct);
        // Something is drawn at all, so that the comparison means something.
        QImage bare(box.size(), QImage::Format_ARGB32_Premultiplied);
        bare.fill(box.palette().color(QPalette::Window));
        QVERIFY(PixelsApart(expected, bare, 2) > 0);
        // Blending a colour and stretching a picture round differently: two levels at most.
        QCOMPARE(PixelsApart(actual, expected, 2), 0);
        // `direct` and `fusion` are declared after `box` and so destroyed before it; without this
        // reset the box would be left pointing at a dead style.
        box.setStyle(nullptr);
    }

    void onlyUnderFusion() {
        // The name is kept rather than the pointer, because QApplication::setStyle deletes the
        // style it replaces.
        const QString before = QApplication::style()->name();
        QApplication::setStyle(QStringLiteral("Fusion"));
        QGroupBox fusionBox;
        UseDirectGroupBoxFrame(fusionBox);
        QVERIFY(dynamic_cast<TGroupBoxStyle*>(fusionBox.style()) != nullptr);
        QApplication::setStyle(QStringLiteral("Windows"));
        QGroupBox windowsBox;
        UseDirectGroupBoxFrame(windowsBox);
        // A widget with no style of its own reports the application's, so equality here means the
        // call left the box alone.
        QCOMPARE(windowsBox.style(), QApplication::style());
        QApplication::setStyle(before);
    }
};

QTEST_MAIN(GroupBoxStyleTest)
#include "group_box_style_test.moc"
