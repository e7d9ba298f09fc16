#include "platform/ui/expandable_section.h"

#include "platform/ui/button.h"

#include <QVBoxLayout>

namespace kelza::ui {

namespace {

QString arrowFor(bool expanded)
{
    return expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more");
}

} // namespace

ExpandableSection::ExpandableSection(const QString &title, QWidget *body, QWidget *parent)
    : QWidget(parent)
    , m_header(new Button(Button::Kind::Text, title))
    , m_body(body)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header->setIconName(arrowFor(false));
    m_header->setContentAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_header);
    column->addWidget(m_body);
    m_body->hide();
    connect(m_header, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });
}

void ExpandableSection::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_header->setIconName(arrowFor(expanded));
    m_body->setVisible(expanded);
    Q_EMIT expandedChanged(expanded);
}

} // namespace kelza::ui
