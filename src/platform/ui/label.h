#pragma once

#include "platform/ui/theme_data.h"

#include <QLabel>

#include <functional>

namespace kelza::ui {

// Picks a text style of the theme ("the large title style", "the body style at weight 600").
using TextStylePicker = std::function<TextStyle(const ThemeData &theme)>;

// A plain-text label in a text style of the theme. Its colour is read from the theme each
// time it paints, so a theme change is a repaint; its font is set again only when the theme
// changes it.
class Label : public QLabel
{
    Q_OBJECT

public:
    Label(const QString &text, TextStylePicker style, QWidget *parent = nullptr);

    // One line cut with an ellipsis when it does not fit; the tool tip shows the whole text.
    void setElided(bool elided);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyFont();

    TextStylePicker m_style;
    bool m_elided = false;
};

} // namespace kelza::ui
