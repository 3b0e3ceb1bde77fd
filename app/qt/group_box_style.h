// The frame of a group box under the desktop's Fusion look, drawn directly.
//
// Fusion draws the frame from a picture that it reads, on the first paint,
// through every image-format plugin installed; that is the largest single
// cost of the window's first paint after the fonts. This style draws the
// same frame (a faint rounded line with a fainter line inside it over a
// barely shaded face) with plain fills and leaves everything else to Fusion.
#pragma once

#include <QProxyStyle>

class QGroupBox;

class TGroupBoxStyle : public QProxyStyle {
  public:
    // Over a new instance of the Fusion look.
    TGroupBoxStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// Gives `box` the style above when the application's style is Fusion; under
// any other style the box keeps the application's.
void UseDirectGroupBoxFrame(QGroupBox& box);
