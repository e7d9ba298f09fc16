#pragma once

#include <QColor>
#include <QLabel>

#include <functional>

namespace kelza {

// A line of plain text under a form (its error or its information), in the colour that
// `color` picks from the current theme; hidden while it has no text.
class MessageLine : public QLabel
{
    Q_OBJECT

public:
    using ColorPicker = std::function<QColor()>;

    explicit MessageLine(ColorPicker color, Qt::Alignment alignment = Qt::AlignLeft, QWidget *parent = nullptr);

    // The line in the theme's error colour.
    static MessageLine *error(Qt::Alignment alignment = Qt::AlignLeft, QWidget *parent = nullptr);

    // An empty text hides the line.
    void setMessage(const QString &message);

private:
    void applyStyle();

    ColorPicker m_color;
};

} // namespace kelza
