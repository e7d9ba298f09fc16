/*
 * Lists an activity's participants with a tick box each and sends every tick to the repository.
 * setActivity() stores the activity and the user in m_in, refreshes the count badge, hands the
 * rows to the list and then aligns the boxes with the data. m_in has to be updated first, because
 * card() reads the user, the organiser and the activity id from it. A tick travels from the box
 * through the page's runner to sendPresence(), and the activity read again afterwards comes back
 * through setActivity().
 */
#include "features/activities/presentation/detail/activity_attendance_tab.h"

#include "core/constants/app_theme.h"
#include "features/activities/application/activities_providers.h"
#include "features/activities/data/activities_repository.h"
#include "features/activities/presentation/detail/activity_tab_parts.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/card_view.h"
#include "platform/ui/label.h"
#include "platform/ui/record_list.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/selection_controls.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <optional>

namespace kelza {

namespace {

constexpr int kAttendeeAvatar = AppAvatarSize::lg;

// Sends the participant's new attendance. However it fails, the box goes back to what it showed
// and the activity is read again before the failure goes on to the page's runner.
QCoro::Task<> sendPresence(QPointer<ui::CheckBox> box, ProviderContainer *container,
                           const std::shared_ptr<ActivitiesRepository> &repository, qint64 activityId, bool present,
                           std::optional<qint64> userId)
{
    return ui::thenRegardless(withoutAnswer(repository->setAttendance(activityId, present, userId)),
                              [box, container, activityId, present](bool done) {
                                  if (done)
                                      return;
                                  // The row may have been rebuilt, or the page closed, while the
                                  // request was running; the QPointer is null then and there is no
                                  // box left to restore.
                                  if (box) {
                                      // Without the blocker, putting the box back would emit
                                      // toggled and send a second request.
                                      const QSignalBlocker quiet(box);
                                      box->setChecked(!present);
                                  }
                                  // The failure leaves the page's runner before its own reload, so
                                  // the fresh activity has to be asked for here.
                                  container->invalidate(activityDetailProvider(activityId));
                              });
}

} // namespace

ActivityAttendanceTab::ActivityAttendanceTab(ProviderContainer &container, ActivityRun run, QWidget *parent)
    : QWidget(parent)
    , m_container(&container)
    , m_in(ActivityTabInputs::of(container, std::move(run)))
    , m_list(new ui::RecordList<ActivityParticipant>([](const ActivityParticipant &person) { return person.id; }))
    , m_header(activity_tab_parts::header(QStringLiteral("Liste de présence")))
{
    setObjectName(QStringLiteral("activityAttendanceTab"));
    m_list->addHeader(m_header, AppSpacing::md);
    m_list->setEmptyState(QStringLiteral("group"), QStringLiteral("Aucun participant pour le moment"));
    m_list->showCards([this](const ActivityParticipant &person) { return card(person); }, ui::singleColumn());
    activity_tab_parts::fill(this, m_list);
}

void ActivityAttendanceTab::setActivity(const Activity &activity, qint64 userId)
{
    const bool rolesChanged = m_in.take(activity, userId);
    // An activity without a participant list is treated as one with an empty list: the total in
    // the badge is 0 and the list shows its empty text.
    const QList<ActivityParticipant> participants = activity.participants.value_or(QList<ActivityParticipant>());
    const QString count = QStringLiteral("%1/%2 présents").arg(activity.presentCount()).arg(participants.size());
    // The badge is replaced only when its text differs, so reading "3/10 présents" twice keeps the
    // same widget.
    if (!m_count || m_count->label() != count) {
        // replacePart() puts the new widget into the pointer it is given, which has to be a
        // QWidget pointer; the cast back holds because countBadge() made that widget.
        QWidget *part = m_count;
        replacePart(m_header->layout(), part, countBadge(count));
        m_count = static_cast<StatusBadge *>(part);
    }
    // Who may tick which box follows who looks.
    if (rolesChanged)
        m_list->rebuildCards();
    m_list->setValue(AsyncValue<QList<ActivityParticipant>>::data(participants));
    showPresences(participants);
}

StatusBadge *ActivityAttendanceTab::countBadge(const QString &label) const
{
    auto *badge = new StatusBadge(
        label, [](const ui::ThemeData &t) { return t.status.success; }, QStringLiteral("how_to_reg"));
    badge->setObjectName(QStringLiteral("presentCount"));
    return badge;
}

// A tick changes the box at once but not the participant held by the list. If the next read brings
// the same participant, the list keeps the row and the box would stay wrong: ticked, say, for
// someone still read as absent. This pass unticks it, and must follow setValue() so that new rows
// exist.
void ActivityAttendanceTab::showPresences(const QList<ActivityParticipant> &participants)
{
    for (const ActivityParticipant &participant : participants) {
        const QWidget *card = m_list->cards()->cardOf(participant.id);
        auto *box = card ? card->findChild<ui::CheckBox *>(QStringLiteral("presenceBox")) : nullptr;
        if (box && box->isChecked() != participant.isPresent()) {
            // Aligning a box with the data is not a tick by the user, so it must not send a
            // request.
            const QSignalBlocker quiet(box);
            box->setChecked(participant.isPresent());
        }
    }
}

QWidget *ActivityAttendanceTab::card(const ActivityParticipant &participant)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    const bool own = participant.id == m_in.userId;
    auto *box = new ui::CheckBox;
    box->setObjectName(QStringLiteral("presenceBox"));
    box->setFixedSize(box->minimumSizeHint());
    // Set before toggled is connected, so building a row sends nothing to the server.
    box->setChecked(participant.isPresent());
    // A signed-in user is needed first, then either the organiser or the row's own participant.
    // With organiser 3, user 7 can tick row 7 only, while user 3 can tick every row.
    box->setEnabled(m_in.userId >= 0 && (m_in.activity.idUtilisateur == m_in.userId || own));
    // On one's own row the server takes the signed-in user; no id is sent.
    connect(box, &QCheckBox::toggled, this,
            [box, container = m_container, repository = m_in.repository, run = m_in.run, activityId = m_in.activity.id,
             userId = own ? std::nullopt : std::optional<qint64>(participant.id)](bool present) {
                // The captured ids date from the building of the row. A change of user or
                // organiser rebuilds all cards, which renews both these ids and the enabled state.
                run(sendPresence(box, container, repository, activityId, present, userId));
            });
    row->addWidget(box);
    const QString name = participant.fullName();
    row->addWidget(new AppAvatar(m_in.imageLoader.get(), participant.avatar, name, kAttendeeAvatar));
    auto *label = new ui::Label(name, [](const ui::ThemeData &t) { return t.textTheme.bodyLarge; });
    label->setObjectName(QStringLiteral("participantName"));
    row->addWidget(label, 1);
    // The badge shows the presence as last read, not the box: it changes when a new read makes the
    // list rebuild this row.
    auto *presence = participant.isPresent()
        ? new StatusBadge(QStringLiteral("Présent"), [](const ui::ThemeData &t) { return t.status.success; })
        // The muted text of the theme: readable on a card in both appearances.
        : new StatusBadge(QStringLiteral("Absent"),
                          [](const ui::ThemeData &t) { return t.colorScheme.onSurfaceVariant; });
    presence->setObjectName(QStringLiteral("presence"));
    row->addWidget(presence);
    auto *card = new SurfaceCard(content);
    card->setObjectName(QStringLiteral("participantCard"));
    card->setProperty("participantId", participant.id);
    return card;
}

} // namespace kelza
