#include "shared/widgets/elided_label.h"

#include "shared/widgets/plain_tool_tip.h"

#include <QFontMetrics>

namespace kelza {

ElidedLabel::ElidedLabel(const QString &text, ui::TextStylePicker style, QWidget *parent)
    : ui::Label(text, std::move(style), parent)
    , m_fullText(text)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setToolTip(text);
}

bool ElidedLabel::event(QEvent *event)
{
    return showPlainToolTip(this, event) || ui::Label::event(event);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    setToolTip(text);
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, ui::Label::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    ui::Label::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    setText(QFontMetrics(font()).elidedText(m_fullText, Qt::ElideRight, width()));
}

} // namespace kelza
