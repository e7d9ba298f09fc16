#include "features/activities/presentation/detail/activity_tasks_tab.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/activities/data/activities_repository.h"
#include "features/activities/presentation/detail/activity_tab_parts.h"
#include "features/activities/presentation/detail/task_status_style.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/label.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/record_list.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/text_field.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kTaskAvatar = AppAvatarSize::xl;

// "Piger" in the accent green, "Effectuer" in the success green, "Annuler" in red.
ui::ColorRole buttonColor(qint64 statut)
{
    if (statut == 1)
        return ui::ColorRole::fixed(AppColors::primary);
    if (statut == 3)
        return [](const ui::ThemeData &t) { return t.colorScheme.error; };
    return [](const ui::ThemeData &t) { return t.status.success; };
}

QString buttonIcon(qint64 statut)
{
    return statut == 1 ? QStringLiteral("thumb_up") : statut == 2 ? QStringLiteral("check") : QStringLiteral("cancel");
}

} // namespace

ActivityTasksTab::ActivityTasksTab(ProviderContainer &container, ActivityRun run, QWidget *parent)
    : QWidget(parent)
    , m_in(ActivityTabInputs::of(container, std::move(run)))
    , m_list(new ui::RecordList<ActivityTask>([](const ActivityTask &task) { return task.id; }))
    , m_add(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Ajouter une tâche")))
{
    setObjectName(QStringLiteral("activityTasksTab"));
    m_add->setIconName(QStringLiteral("add"));
    m_add->setObjectName(QStringLiteral("addTask"));
    m_add->hide();
    connect(m_add, &QPushButton::clicked, this,
            [this] { ui::ScreenAction::detached(this, add(this, m_in.activity, m_in.run, m_in.repository)); });
    m_list->addHeader(activity_tab_parts::header(QStringLiteral("Liste des tâches"), m_add), AppSpacing::md);
    m_list->setEmptyState(QStringLiteral("assignment"), QStringLiteral("Aucune tâche disponible"));
    m_list->showCards([this](const ActivityTask &task) { return card(task); }, ui::singleColumn());
    activity_tab_parts::fill(this, m_list);
}

void ActivityTasksTab::setActivity(const Activity &activity, qint64 userId, const QList<ActivityTask> &tasks)
{
    const bool rolesChanged = m_in.take(activity, userId);
    m_add->setVisible(activity.idUtilisateur == userId);
    // The buttons of every card follow who looks.
    if (rolesChanged)
        m_list->rebuildCards();
    m_list->setValue(AsyncValue<QList<ActivityTask>>::data(tasks));
}

ui::Button *ActivityTasksTab::addButton() const
{
    return m_add->isHidden() ? nullptr : m_add;
}

QList<TaskButton> ActivityTasksTab::buttonsFor(const Activity &activity, const ActivityTask &task, qint64 userId)
{
    if (userId < 0 || task.statut == 2 || task.statut == 3)
        return {};
    const bool organiser = activity.idUtilisateur == userId;
    const bool assignee = task.idUtilisateur == userId;
    QList<TaskButton> buttons;
    if (assignee && task.statut == 0)
        buttons.append({QStringLiteral("Piger"), 1});
    if (organiser || assignee)
        buttons.append({QStringLiteral("Effectuer"), 2});
    if (organiser)
        buttons.append({QStringLiteral("Annuler"), 3});
    return buttons;
}

QWidget *ActivityTasksTab::card(const ActivityTask &task)
{
    auto *content = new QWidget;
    QVBoxLayout *column = activity_tab_parts::cardColumn(content);

    auto *top = new QHBoxLayout;
    top->setSpacing(AppSpacing::sm);
    top->addWidget(activity_tab_parts::personAvatar(m_in.imageLoader.get(), task.owner, kTaskAvatar));
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    auto *assignee =
        new ui::Label(task.owner ? task.owner->fullName() : QStringLiteral("Utilisateur #%1").arg(task.idUtilisateur),
                      [](const ui::ThemeData &t) { return t.textTheme.titleSmall; });
    assignee->setObjectName(QStringLiteral("taskAssignee"));
    names->addWidget(assignee);
    names->addWidget(new ui::Label(football_constants::timeAgo(task.createdAt), [](const ui::ThemeData &t) {
        return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
    }));
    top->addLayout(names, 1);
    const TaskStatusStyle style = TaskStatusStyle::of(task.statut);
    auto *badge = new StatusBadge(
        style.label, [color = style.color](const ui::ThemeData &t) { return color(t); }, style.icon);
    badge->setObjectName(QStringLiteral("taskStatus"));
    top->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(top);

    auto *wording = new ui::Label(task.tache, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
    wording->setObjectName(QStringLiteral("taskWording"));
    wording->setWordWrap(true);
    column->addWidget(wording);

    const QList<TaskButton> buttons = buttonsFor(m_in.activity, task, m_in.userId);
    if (!buttons.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(AppSpacing::sm);
        for (const TaskButton &spec : buttons) {
            auto *button = new ui::Button(ui::Button::Kind::Filled, spec.label);
            button->setIconName(buttonIcon(spec.statut));
            button->setColors({.background = buttonColor(spec.statut),
                               .foreground = [](const ui::ThemeData &t) { return t.brand.onGradient; }});
            connect(button, &QPushButton::clicked, this,
                    [repository = m_in.repository, run = m_in.run, id = task.id, statut = spec.statut] {
                        run(withoutAnswer(repository->setTaskStatus(id, statut)));
                    });
            row->addWidget(button, 1);
        }
        column->addLayout(row);
    }
    auto *card = new SurfaceCard(content);
    card->setObjectName(QStringLiteral("taskCard"));
    return card;
}

QCoro::Task<> ActivityTasksTab::add(QPointer<ActivityTasksTab> self, Activity activity, ActivityRun run,
                                    std::shared_ptr<ActivitiesRepository> repository)
{
    QPointer<ui::ModalDialog> dialog = new ui::ModalDialog(self, QStringLiteral("Ajouter une tâche"));
    dialog->setObjectName(QStringLiteral("taskDialog"));
    auto *content = new QWidget;
    QVBoxLayout *column = activity_tab_parts::cardColumn(content);
    auto *participant = new ui::DropDown(QStringLiteral("Sélectionner l'utilisateur"));
    participant->setObjectName(QStringLiteral("taskParticipant"));
    for (const ActivityParticipant &person : activity.participants.value_or(QList<ActivityParticipant>()))
        participant->addItem(person.fullName(), person.id);
    participant->setCurrentIndex(-1);
    column->addWidget(participant);
    auto *description = new ui::TextField(QStringLiteral("Description de la tâche"));
    description->setObjectName(QStringLiteral("taskDescription"));
    description->setMaxLength(text_limits::otherText);
    column->addWidget(description);
    dialog->setContent(content);
    dialog->addAction(QStringLiteral("Annuler"), ui::Button::Kind::Text, QDialog::Rejected);
    // A wording past its limit keeps the dialog open, saying by how much.
    ui::Button *save = dialog->addCustomAction(QStringLiteral("ENREGISTRER LA TÂCHE"), ui::Button::Kind::Filled);
    QObject::connect(save, &QPushButton::clicked, dialog, [dialog = dialog.data(), description] {
        if (description->checkLength())
            dialog->accept();
    });
    const int result = co_await ui::openAndWait(dialog);
    if (!dialog)
        co_return;
    const QVariant chosen = participant->currentIndex() >= 0 ? participant->currentValue() : QVariant();
    const QString text = description->text().trimmed();
    dialog->deleteLater();
    // Without a participant or a wording nothing is sent, and nothing is said.
    if (!self || result != QDialog::Accepted || !chosen.isValid() || text.isEmpty())
        co_return;
    run(withoutAnswer(repository->createTask(activity.id, chosen.toLongLong(), text, activity.idEquipe)));
}

} // namespace kelza
