#pragma once

#include "platform/ui/theme_data.h"

#include <QLabel>

#include <functional>

namespace kelza::ui {

// A plain-text label in a style of the theme ("the large title style", "the body style in
// white at weight 600"), picked from the theme the application paints with each time the
// label is painted: it follows a theme change without being told.
class ThemedLabel : public QLabel
{
    Q_OBJECT

public:
    using StylePicker = std::function<TextStyle(const ThemeData &theme)>;

    ThemedLabel(const QString &text, StylePicker style, QWidget *parent = nullptr);

    // The style in the current theme.
    TextStyle shownStyle() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    StylePicker m_style;
};

} // namespace kelza::ui
