#pragma once

#include <QProxyStyle>

namespace kelza::ui {

// The application's style: Fusion, with the standard controls the kit uses drawn from the
// roles of the current theme, read at each paint. A theme change is therefore a new palette
// and a repaint: nothing is rebuilt, no rule is matched against the widgets.
//
// Push buttons take their look from a `kind` property: "filled", "tonal", "outlined", "text", "icon",
// "chip" or "segment" (a segment also takes `segment` = "first", "middle", "last" or "only",
// read when it is painted). A line edit or combo box of kind "field" is the bare input of a
// decorated field (the decorator draws its frame); a menu of kind "popup" keeps a margin
// around its panel for the shadow it paints. Horizontal and vertical frame lines are dividers.
class ThemeStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ThemeStyle();

    void polish(QWidget *widget) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                           const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget = nullptr) const override;
};

} // namespace kelza::ui
