/*
 * Lists teams as pressable rows in a scrolling column and reports the id of the one pressed. The
 * static choose() is the way in: it builds the content, puts it in a bottom sheet and links the
 * two. A press emits chosen, which closes the sheet with the id as its result, and the sheet's
 * finished signal passes that id to the caller. With no candidates, only the title is shown.
 */
#include "features/competitions/presentation/detail/team_registration_sheet.h"

#include "platform/ui/bottom_sheet.h"
#include "platform/ui/label.h"
#include "platform/ui/pressable_row.h"
#include "platform/ui/see_through_scroll.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kRegistrationLogoSize = AppAvatarSize::xl;

// A candidate's row, pressed to choose it.
ui::PressableRow *teamChoice(media::NetworkImageLoader *loader, const Team &team)
{
    auto *choice = new ui::PressableRow;
    choice->setObjectName(QStringLiteral("teamChoice"));
    choice->setText(team.nom);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(AppSpacing::xs, AppSpacing::xs, AppSpacing::xs, AppSpacing::xs);
    row->setSpacing(AppSpacing::sm);
    row->addWidget(new AppAvatar(loader, team.logo, team.nom, kRegistrationLogoSize, true));
    // The stretch gives the name all the width the logo leaves.
    row->addWidget(new ElidedLabel(team.nom, [](const ui::ThemeData &t) { return t.textTheme.titleSmall; }), 1);
    choice->setRowLayout(row);
    return choice;
}

} // namespace

TeamRegistrationSheet::TeamRegistrationSheet(media::NetworkImageLoader *loader, const QList<Team> &candidates,
                                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("registrationSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpacing::md, 0, AppSpacing::md, AppSpacing::md);
    column->setSpacing(AppSpacing::sm);
    auto *title = new ui::Label(QStringLiteral("Inscrire une équipe"),
                                [](const ui::ThemeData &t) { return t.textTheme.titleMedium; });
    title->setObjectName(QStringLiteral("sheetTitle"));
    column->addWidget(title);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(AppSpacing::xxs);
    for (const Team &team : candidates) {
        ui::PressableRow *choice = teamChoice(loader, team);
        // The id is copied because `team` refers to an element of the caller's list, which need
        // not outlive the constructor.
        connect(choice, &QAbstractButton::clicked, this, [this, id = team.id] { Q_EMIT chosen(id); });
        rows->addWidget(choice);
    }
    // Takes up spare height so that a short list stays at the top instead of spreading its rows.
    rows->addStretch(1);
    column->addWidget(ui::seeThroughScroll(list), 1);
}

void TeamRegistrationSheet::choose(QWidget *context, media::NetworkImageLoader *loader, const QList<Team> &candidates,
                                   std::function<void(qint64 teamId)> onChosen)
{
    auto *content = new TeamRegistrationSheet(loader, candidates);
    ui::BottomSheet *sheet = ui::BottomSheet::open(context, content);
    // The form knows nothing of the sheet around it; this link alone turns a choice into a close.
    connect(content, &TeamRegistrationSheet::chosen, sheet, [sheet](qint64 id) { sheet->done(id); });
    connect(sheet, &ui::BottomSheet::finished, context, [onChosen = std::move(onChosen)](const QVariant &result) {
        // A dismissed sheet finishes with an invalid result, which must not be read as a number:
        // toLongLong would give 0, and that would pass for a team id.
        if (result.isValid())
            onChosen(result.toLongLong());
    });
}

} // namespace kelza
