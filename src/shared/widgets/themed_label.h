#pragma once

#include "platform/ui/theme_data.h"

#include <QLabel>

#include <functional>

namespace kelza {

// A plain-text label drawn in a style of the current theme, picked again whenever the
// theme changes ("the large title style", "the body style in white at weight 600").
class ThemedLabel : public QLabel
{
    Q_OBJECT

public:
    using StylePicker = std::function<ui::TextStyle(const ui::ThemeData &theme)>;

    ThemedLabel(const QString &text, StylePicker style, QWidget *parent = nullptr);

private:
    void applyStyle();

    StylePicker m_style;
};

} // namespace kelza
