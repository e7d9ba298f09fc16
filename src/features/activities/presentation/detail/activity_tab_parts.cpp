#include "features/activities/presentation/detail/activity_tab_parts.h"

#include "core/constants/app_theme.h"
#include "features/activities/application/activities_providers.h"
#include "features/activities/data/activities_repository.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/label.h"
#include "shared/widgets/app_avatar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace kelza {

ActivityTabInputs ActivityTabInputs::of(ProviderContainer &container, ActivityRun run)
{
    return {Activity(), -1, std::move(run), container.read(activitiesRepositoryProvider),
            container.read(networkImageLoaderProvider)};
}

bool ActivityTabInputs::take(const Activity &shown, qint64 user)
{
    const bool changed = shown.id != activity.id || shown.idUtilisateur != activity.idUtilisateur || user != userId;
    activity = shown;
    userId = user;
    return changed;
}

namespace activity_tab_parts {

QWidget *header(const QString &title, QWidget *end)
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    auto *label = new ui::Label(title, [](const ui::ThemeData &t) { return t.textTheme.titleMedium; });
    label->setObjectName(QStringLiteral("tabTitle"));
    row->addWidget(label, 1);
    if (end)
        row->addWidget(end);
    return header;
}

QVBoxLayout *cardColumn(QWidget *content)
{
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    return column;
}

AppAvatar *personAvatar(media::NetworkImageLoader *loader, const std::optional<PersonRef> &person, int size)
{
    return new AppAvatar(loader, person ? person->avatar : std::nullopt,
                         person ? person->fullName() : QStringLiteral("?"), size);
}

void fill(QWidget *tab, QWidget *list)
{
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    // Extra height stays under the list.
    layout->addStretch(1);
}

} // namespace activity_tab_parts
} // namespace kelza
