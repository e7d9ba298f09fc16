#include "shared/widgets/section_header.h"

#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

SectionHeader::SectionHeader(const QString &title, const std::optional<QString> &subtitle, QWidget *trailing,
                             QMargins padding, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(padding);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *titleLabel = new ui::Label(
        title, [](const ui::ThemeData &t) { return t.textTheme.titleLarge; }, this);
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    if (subtitle) {
        m_subtitle = new ui::Label(
            *subtitle, [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, this);
        m_subtitle->setWordWrap(true);
        texts->addWidget(m_subtitle);
    }
    row->addLayout(texts, 1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignBottom);
}

void SectionHeader::setSubtitle(const QString &subtitle)
{
    if (m_subtitle)
        m_subtitle->setText(subtitle);
}

} // namespace kelza
