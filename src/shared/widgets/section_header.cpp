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
        auto *subtitleLabel = new ui::Label(
            *subtitle, [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, this);
        subtitleLabel->setWordWrap(true);
        texts->addWidget(subtitleLabel);
    }
    row->addLayout(texts, 1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignBottom);
}

} // namespace kelza
