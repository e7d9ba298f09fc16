#include "features/activities/presentation/detail/activity_reports_tab.h"

#include "core/constants/app_theme.h"
#include "features/activities/application/activities_providers.h"
#include "features/activities/presentation/detail/activity_tab_parts.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/card_view.h"
#include "platform/ui/label.h"
#include "platform/ui/record_list.h"
#include "platform/ui/wrap_layout.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kReporterAvatar = AppAvatarSize::lg;
constexpr int kReportSkeletonItems = 4;
constexpr int kReportSkeletonHeight = 110; // kit: allow a report placeholder's fixed height

bool hasReportText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

ActivityReportsTab::ActivityReportsTab(ProviderContainer &container, qint64 activityId, QWidget *parent)
    : QWidget(parent)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_list(new ui::RecordList<ActivityReport>([](const ActivityReport &report) { return report.id; }))
{
    setObjectName(QStringLiteral("activityReportsTab"));
    m_list->addHeader(activity_tab_parts::header(QStringLiteral("Rapports de performances")), AppSpacing::md);
    m_list->setSkeleton(kReportSkeletonItems, kReportSkeletonHeight, AppSpacing::sm);
    m_list->setEmptyState(QStringLiteral("insights"), QStringLiteral("Aucun rapport de performance disponible"));
    m_list->showCards([this](const ActivityReport &report) { return card(report); }, ui::singleColumn());
    m_list->watch(container, activityReportsProvider(activityId));
    activity_tab_parts::fill(this, m_list);
}

QWidget *ActivityReportsTab::card(const ActivityReport &report)
{
    auto *content = new QWidget;
    QVBoxLayout *column = activity_tab_parts::cardColumn(content);

    auto *top = new QHBoxLayout;
    top->setSpacing(AppSpacing::sm);
    top->addWidget(activity_tab_parts::personAvatar(m_imageLoader.get(), report.user, kReporterAvatar));
    auto *player =
        new ui::Label(report.user ? report.user->fullName() : QStringLiteral("Joueur #%1").arg(report.idUtilisateur),
                      [](const ui::ThemeData &t) { return t.textTheme.titleSmall; });
    player->setObjectName(QStringLiteral("reportPlayer"));
    top->addWidget(player, 1);
    top->addWidget(new ui::Label(football_constants::timeAgo(report.createdAt), [](const ui::ThemeData &t) {
        return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
    }));
    column->addLayout(top);

    auto *figures = new QHBoxLayout;
    auto *performance =
        new ui::Label(report.performance, [](const ui::ThemeData &t) { return t.textTheme.bodyLarge.withWeight(700); });
    performance->setObjectName(QStringLiteral("reportPerformance"));
    figures->addWidget(performance, 1);
    auto *value = new ui::Label(report.valueLabel(), [](const ui::ThemeData &t) { return t.textTheme.headlineSmall; });
    value->setObjectName(QStringLiteral("reportValue"));
    figures->addWidget(value);
    column->addLayout(figures);

    if (hasReportText(report.type) || hasReportText(report.categorie)) {
        auto *badges = new QWidget;
        auto *wrap = new ui::WrapLayout(AppSpacing::xs, AppSpacing::xs, badges);
        if (hasReportText(report.type)) {
            auto *type = new StatusBadge(*report.type, [](const ui::ThemeData &t) { return t.status.info; });
            type->setObjectName(QStringLiteral("reportType"));
            wrap->addWidget(type);
        }
        if (hasReportText(report.categorie)) {
            auto *category =
                new StatusBadge(*report.categorie, [](const ui::ThemeData &t) { return t.colorScheme.secondary; });
            category->setObjectName(QStringLiteral("reportCategory"));
            wrap->addWidget(category);
        }
        column->addWidget(badges);
    }
    auto *card = new SurfaceCard(content);
    card->setObjectName(QStringLiteral("reportCard"));
    return card;
}

} // namespace kelza
