#include "features/admin/presentation/widgets/admin_list_heading.h"

#include "platform/ui/label.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

AdminListHeading::AdminListHeading(const QString &title, const QString &subtitle, QWidget *action, QWidget *parent)
    : QWidget(parent)
    , m_title(new ui::Label(
          title, [](const ui::ThemeData &theme) { return theme.textTheme.headlineSmall; }, this))
    , m_subtitle(new ui::Label(
          subtitle, [](const ui::ThemeData &theme) { return theme.textTheme.bodyMedium; }, this))
{
    setObjectName(QStringLiteral("adminListHeading"));
    m_title->setObjectName(QStringLiteral("adminListTitle"));
    m_subtitle->setObjectName(QStringLiteral("adminListSubtitle"));
    m_title->setElided(true);
    m_subtitle->setMaxLines(2);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(AppSpacing::xxs);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    row->addLayout(texts, 1);
    if (action) {
        // The action gives way to the texts when the row is short.
        action->setMinimumWidth(0);
        action->setSizePolicy(QSizePolicy::Preferred, action->sizePolicy().verticalPolicy());
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
}

} // namespace kelza
