#include "shared/widgets/elided_label.h"

#include "shared/widgets/plain_tool_tip.h"

#include <QFontMetrics>

namespace kelza {

ElidedLabel::ElidedLabel(const QString &text, StylePicker style, QWidget *parent)
    : ThemedLabel(text, std::move(style), parent)
    , m_fullText(text)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setToolTip(text);
}

bool ElidedLabel::event(QEvent *event)
{
    return showPlainToolTip(this, event) || ThemedLabel::event(event);
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, ThemedLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    ThemedLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    setText(QFontMetrics(font()).elidedText(m_fullText, Qt::ElideRight, width()));
}

} // namespace kelza
