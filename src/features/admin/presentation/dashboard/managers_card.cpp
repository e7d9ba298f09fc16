#include "features/admin/presentation/dashboard/managers_card.h"

#include "features/admin/application/admin_dashboard_figures.h"
#include "features/admin/presentation/dashboard/dashboard_card.h"
#include "features/admin/presentation/dashboard/dashboard_tones.h"
#include "features/admin/presentation/widgets/name_cell.h"
#include "features/admin/presentation/widgets/time_elapsed.h"
#include "platform/ui/data_table.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "shared/utils/media_url.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_badge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kManagerRowHeight = 64; // kit: allow a row of the avatar and two lines

QWidget *sinceBadge(const DashboardManager &manager, const Clock &clock, QWidget *parent)
{
    auto *badge = new StatusBadge(timeElapsed(manager.depuis, clock),
                                  admin_dashboard::toneRole(admin_dashboard::Tone::Green), {}, false, parent);
    badge->setObjectName(QStringLiteral("sinceBadge"));
    return badge;
}

QString postAndTeam(const DashboardManager &manager)
{
    return admin_dashboard::joinedByDot({manager.poste, manager.equipe});
}

QWidget *managersTable(const QList<DashboardManager> &managers, media::NetworkImageLoader *images, const Clock &clock)
{
    using Column = ui::TableColumn<DashboardManager>;
    Column user =
        NameCell<DashboardManager>{.title = [](const DashboardManager &m) { return m.fullName(); },
                                   .subtitle = [](const DashboardManager &m) { return std::optional(postAndTeam(m)); },
                                   .avatar = [](const DashboardManager &m) { return m.avatar; }};
    user.title = QStringLiteral("Utilisateur").toUpper();
    user.stretch = 4;
    user.avatarSize = AppAvatarSize::xl;
    const Column gender{
        .title = QStringLiteral("Genre").toUpper(),
        .stretch = 2,
        .text = [](const DashboardManager &m) { return admin_dashboard::orDash(m.genre); },
        .secondary = [](const DashboardManager &m) { return admin_dashboard::birthDate(m.dateDeNaissance); }};
    const Column contact{.title = QStringLiteral("Contacts").toUpper(),
                         .stretch = 3,
                         .text = [](const DashboardManager &m) { return admin_dashboard::orDash(m.telephone); },
                         .color = [](const DashboardManager &, const ui::ThemeData &t) { return t.status.success; }};
    // The badges are short: the column is as wide as the widest of them (or its heading), so
    // that none is cut, and the other columns share the rest.
    QStringList sinceTexts{QStringLiteral("Depuis").toUpper()};
    for (const DashboardManager &manager : managers)
        sinceTexts.append(timeElapsed(manager.depuis, clock));
    const Column since{.title = sinceTexts.first(),
                       .kind = ui::CellKind::Badge,
                       .width = ui::DataTable::badgeColumnWidth(sinceTexts, false),
                       .text = [&clock](const DashboardManager &m) { return timeElapsed(m.depuis, clock); },
                       .color = [](const DashboardManager &, const ui::ThemeData &t) { return t.status.accent; }};
    auto *model = new ui::RecordTableModel<DashboardManager>({user, gender, contact, since});
    model->setRows(managers);
    auto *table = new ui::DataTable(model);
    model->setParent(table);
    table->setObjectName(QStringLiteral("managersTable"));
    table->setFramed(false);
    table->setFitsRows(true);
    table->setRowHeight(kManagerRowHeight);
    table->setImageLoader(images);
    return table;
}

QWidget *managerTile(const DashboardManager &manager, media::NetworkImageLoader *images, const Clock &clock)
{
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("managerTile"));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(AppSpacing::sm, AppSpacing::grid, AppSpacing::sm, AppSpacing::grid);
    row->setSpacing(AppSpacing::sm);
    row->addWidget(new AppAvatar(images, mediaUrl(manager.avatar), manager.fullName(), AppAvatarSize::xxl));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(
        new ElidedLabel(manager.fullName(), [](const ui::ThemeData &t) { return t.textTheme.titleSmall; }));
    texts->addWidget(
        new ElidedLabel(postAndTeam(manager), [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }));
    auto *contact = new ui::Label(
        admin_dashboard::orDash(manager.genre) + QStringLiteral(" · ") + admin_dashboard::orDash(manager.telephone),
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.status.success); });
    contact->setObjectName(QStringLiteral("managerContact"));
    texts->addWidget(contact);
    row->addLayout(texts, 1);
    row->addWidget(sinceBadge(manager, clock, tile), 0, Qt::AlignVCenter);
    return tile;
}

QWidget *managersTiles(const QList<DashboardManager> &managers, media::NetworkImageLoader *images, const Clock &clock)
{
    auto *tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("managerTiles"));
    auto *column = new QVBoxLayout(tiles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < managers.size(); ++i) {
        if (i > 0)
            column->addWidget(new CardDivider(0));
        column->addWidget(managerTile(managers.at(i), images, clock));
    }
    return tiles;
}

QWidget *noManager()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(AppSpacing::sm, AppSpacing::sm, AppSpacing::sm, AppSpacing::sm);
    auto *text = new ui::Label(QStringLiteral("Aucun responsable."),
                               [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
    text->setObjectName(QStringLiteral("emptyText"));
    layout->addWidget(text);
    return box;
}

} // namespace

DashboardCard *managersCard(const QList<DashboardManager> &managers, bool wide, media::NetworkImageLoader *images,
                            const Clock &clock)
{
    QWidget *body = managers.isEmpty() ? noManager()
        : wide                         ? managersTable(managers, images, clock)
                                       : managersTiles(managers, images, clock);
    auto *card = new DashboardCard({.title = QStringLiteral("Liste des responsables"),
                                    .subtitle = QStringLiteral("Postes honorifiques et personnel administratif"),
                                    .body = body});
    card->setObjectName(QStringLiteral("managersCard"));
    return card;
}

} // namespace kelza
