/*
 * Fills a pressable row once, in its constructor, from a competition's standings. Nothing here
 * updates it afterwards, so changed standings need a new heading. The base is a button, whose
 * clicked signal carries the press to the given callback.
 */
#include "features/rankings/presentation/standings_heading.h"

#include "platform/ui/material_icon.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kPictureSize = AppAvatarSize::xxl;
constexpr int kChevronSize = 22; // kit: allow the drop-down chevron

} // namespace

StandingsHeading::StandingsHeading(media::NetworkImageLoader *loader, const CompetitionStandings &standings,
                                   std::function<void()> onTap, QWidget *parent)
    : ui::PressableRow(parent)
{
    setObjectName(QStringLiteral("standingsHeading"));
    // The name is drawn by a child label, so the button itself needs it here for screen readers.
    setAccessibleName(standings.nom);
    // `onTap` must not be empty: calling an empty std::function throws std::bad_function_call.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });

    auto *row = new QHBoxLayout;
    row->setContentsMargins(AppSpacing::xs, AppSpacing::xs, AppSpacing::xs, AppSpacing::xs);
    row->setSpacing(AppSpacing::sm);
    auto *picture = new AppAvatar(loader, standings.photo, standings.nom, kPictureSize, true);
    picture->setObjectName(QStringLiteral("competitionPicture"));
    row->addWidget(picture);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::hair);
    auto *name = new ElidedLabel(standings.nom, [](const ui::ThemeData &t) { return t.textTheme.titleMedium; });
    name->setObjectName(QStringLiteral("competitionName"));
    texts->addWidget(name);
    // Without a season no label is added, rather than an empty one that would take up a line.
    if (standings.saison) {
        auto *season = new ElidedLabel(QStringLiteral("Saison ") + *standings.saison, [](const ui::ThemeData &t) {
            return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
        });
        season->setObjectName(QStringLiteral("competitionSeason"));
        texts->addWidget(season);
    }
    // The stretch gives the texts the spare width, which keeps the chevron at the far end of the
    // row.
    row->addLayout(texts, 1);
    row->addWidget(new ui::GlyphIcon(
        QStringLiteral("chevron_right"), kChevronSize,
        [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.colorScheme.onSurfaceVariant; }));
    setRowLayout(row);
}

} // namespace kelza
