/*
 * Shows a form whose controls write straight into m_entries, and sends those entries as one
 * scheduling request. Times and the start date are picked in coroutines that may outlast the form,
 * while chips and number fields update m_entries as they change. submit checks the entries, turns
 * them into parameters and runs the request through m_schedule, which drives the busy state and
 * the error message. Success emits created, and open turns that signal, or cancelled, into the
 * closing of the bottom sheet and the caller's callback.
 */
#include "features/competitions/presentation/detail/schedule_matches_sheet.h"

#include "features/competitions/data/competition_extras_repository.h"
#include "features/matches/data/match_date_text.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/date_time_pickers.h"
#include "platform/ui/label.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelza {

namespace {

// Days counted from today, not from the competition's start: the date picker offers one year back
// to 1825 days (5 × 365) ahead.
constexpr int kFirstDay = -365;
constexpr int kLastDay = 1825;

const QString kValidate = QStringLiteral("Valider");

QHBoxLayout *sideBySideRow()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpacing::xs);
    return row;
}

ui::Label *caption(const QString &text)
{
    return new ui::Label(
        text, [](const ui::ThemeData &t) { return t.textTheme.labelLarge.withColor(t.colorScheme.onSurface); });
}

} // namespace

ScheduleMatchesSheet::ScheduleMatchesSheet(std::shared_ptr<CompetitionExtrasRepository> repository,
                                           qint64 competitionId, const std::optional<QString> &dateDebut,
                                           QWidget *parent)
    : QWidget(parent)
    , m_repository(std::move(repository))
    , m_competitionId(competitionId)
    , m_entries(schedule_form::defaults(schedule_form::startDate(dateDebut, QDate::currentDate())))
    , m_perWeek(new ui::TextField(QStringLiteral("Nombre de matchs par semaine")))
    , m_perDay(new ui::TextField(QStringLiteral("Nombre de fois par jour")))
    , m_start(new ui::PickerField(QStringLiteral("Date de début")))
    , m_cancel(new ui::Button(ui::Button::Kind::Outlined, QStringLiteral("Annuler")))
    , m_submit(new ui::Button(ui::Button::Kind::Filled, kValidate))
    , m_schedule(this,
                 {.setBusy = [this](bool busy) { setBusy(busy); },
                  .showError =
                      [this](const QString &message) {
                          // An empty message shows no snack bar.
                          if (!message.isEmpty())
                              ui::showSnack(this, message, true);
                      },
                  .showUnexpected = false})
{
    setObjectName(QStringLiteral("scheduleMatchesSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpacing::md, AppSpacing::xs, AppSpacing::md, AppSpacing::md);
    column->setSpacing(AppSpacing::sm);
    column->addWidget(new ui::Label(QStringLiteral("Programmer des matchs"), [](const ui::ThemeData &t) {
        return t.textTheme.titleLarge.withColor(t.colorScheme.onSurface);
    }));
    auto *intro = new ui::Label(
        QStringLiteral("Toutes les rencontres possibles entre les équipes inscrites sont réparties selon vos "
                       "contraintes."),
        [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant); });
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addWidget(caption(QStringLiteral("Jours ouvrables")));
    column->addWidget(dayChips());

    QHBoxLayout *times = sideBySideRow();
    times->addWidget(timeField(morning, QStringLiteral("Heure matin"), QStringLiteral("morning")));
    times->addWidget(timeField(midday, QStringLiteral("Heure midi"), QStringLiteral("midday")));
    times->addWidget(timeField(evening, QStringLiteral("Heure soir"), QStringLiteral("evening")));
    column->addLayout(times);

    QHBoxLayout *numbers = sideBySideRow();
    // Both number fields get the same set-up here. Their text is set before textChanged is
    // connected below, so the first values flow from m_entries to the fields and not back.
    for (auto [field, text, name] : {std::tuple{m_perWeek, m_entries.matchesPerWeek, QStringLiteral("perWeek")},
                                     std::tuple{m_perDay, m_entries.timesPerDay, QStringLiteral("perDay")}}) {
        field->setObjectName(name);
        field->setText(text);
        // This is only a hint to on-screen keyboards and does not filter what is typed, so other
        // text can still reach m_entries, where params() falls back to its defaults.
        field->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
        // Enter in either field submits just as the button does.
        connect(field, &ui::TextField::submitted, this, &ScheduleMatchesSheet::submit);
        numbers->addWidget(field);
    }
    connect(m_perWeek, &ui::TextField::textChanged, this,
            [this](const QString &text) { m_entries.matchesPerWeek = text; });
    connect(m_perDay, &ui::TextField::textChanged, this, [this](const QString &text) { m_entries.timesPerDay = text; });
    column->addLayout(numbers);

    m_start->setObjectName(QStringLiteral("startDate"));
    m_start->setPrefixIconName(QStringLiteral("calendar_today"));
    // The date goes through its API text because formatDateFr takes that form. pickStart's
    // coroutine does the same, so both show the date alike.
    m_start->setText(match_widgets::formatDateFr(match_widgets::apiDate(m_entries.start)));
    connect(m_start, &ui::PickerField::pickRequested, this, &ScheduleMatchesSheet::pickStart);
    column->addWidget(m_start);

    QHBoxLayout *buttons = sideBySideRow();
    m_cancel->setObjectName(QStringLiteral("cancelSchedule"));
    m_submit->setObjectName(QStringLiteral("submitSchedule"));
    connect(m_cancel, &QPushButton::clicked, this, &ScheduleMatchesSheet::cancelled);
    connect(m_submit, &QPushButton::clicked, this, &ScheduleMatchesSheet::submit);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_submit, 1);
    column->addLayout(buttons);
    // Focus given to the sheet lands in the matches-per-week field; open() relies on this when it
    // focuses the content.
    setFocusProxy(m_perWeek);
}

QWidget *ScheduleMatchesSheet::dayChips()
{
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("workingDays"));
    auto *wrap = new ui::WrapLayout(AppSpacing::xs, AppSpacing::xs, holder);
    for (const QString &day : schedule_form::week()) {
        auto *chip = new ui::Chip(day, ui::Chip::Variant::Filter);
        chip->setObjectName(day);
        // The chip is checked before toggled is connected, so building the chips does not write to
        // m_entries.
        chip->setChecked(m_entries.days.contains(day));
        // `day` is captured by value because the handler runs long after the loop. The set always
        // mirrors the checked chips, so unchecking the last one leaves it empty, which submit()
        // refuses.
        connect(chip, &QAbstractButton::toggled, this, [this, day](bool chosen) {
            if (chosen)
                m_entries.days.insert(day);
            else
                m_entries.days.remove(day);
        });
        wrap->addWidget(chip);
    }
    return holder;
}

ui::PickerField *ScheduleMatchesSheet::timeField(Slot slot, const QString &label, const QString &name)
{
    auto *field = new ui::PickerField(label);
    field->setObjectName(name);
    field->setPrefixIconName(QStringLiteral("schedule"));
    connect(field, &ui::PickerField::pickRequested, this, [this, slot] { pickTime(slot); });
    // The field must be stored before showTime, which looks it up in m_times by the same slot.
    m_times.at(slot) = field;
    showTime(slot);
    return field;
}

void ScheduleMatchesSheet::showTime(Slot slot)
{
    // The array follows the order of Slot (morning 0, midday 1, evening 2), so the enum value
    // serves as the index. pickTime and chooseTime build theirs in the same order, and a reordered
    // Slot would need all three changed.
    const std::array<QTime, 3> times = {m_entries.morning, m_entries.midday, m_entries.evening};
    m_times.at(slot)->setText(match_widgets::apiTime(times.at(slot)));
}

void ScheduleMatchesSheet::pickTime(Slot slot)
{
    const std::array<QTime, 3> times = {m_entries.morning, m_entries.midday, m_entries.evening};
    ui::ScreenAction::detached(this, chooseTime(this, slot, times.at(slot), m_times.at(slot)->label()));
}

// A static coroutine that holds the sheet through a QPointer: the sheet can be destroyed while the
// picker is open, and the pointer then reads as null. The label and the time are taken by value
// because they must live across the suspension, when a reference into the caller could dangle.
QCoro::Task<> ScheduleMatchesSheet::chooseTime(QPointer<ScheduleMatchesSheet> self, Slot slot, QTime initial,
                                               QString label)
{
    const std::optional<QTime> time = co_await ui::pickTime(self, initial, label);
    // Nothing of the sheet may be touched before this check. A picker closed without a choice
    // leaves the entry and its text as they were.
    if (!self || !time)
        co_return;
    // These are pointers, unlike the copies in showTime, so the assignment reaches m_entries
    // itself. For slot midday, index 1 writes m_entries.midday.
    std::array<QTime *, 3> times = {&self->m_entries.morning, &self->m_entries.midday, &self->m_entries.evening};
    *times.at(slot) = *time;
    self->showTime(slot);
}

void ScheduleMatchesSheet::pickStart()
{
    ui::ScreenAction::detached(this, chooseStart(this, m_entries.start));
}

QCoro::Task<> ScheduleMatchesSheet::chooseStart(QPointer<ScheduleMatchesSheet> self, QDate initial)
{
    const QDate today = QDate::currentDate();
    // The picker opens on the nearest offered day when the start lies outside them.
    const std::optional<QDate> date = co_await ui::pickDate(self, initial, today.addDays(kFirstDay),
                                                            today.addDays(kLastDay), QStringLiteral("Date de début"));
    // The same rule as in chooseTime: the sheet may be gone, or no date chosen, once the picker
    // returns.
    if (!self || !date)
        co_return;
    self->m_entries.start = *date;
    self->m_start->setText(match_widgets::formatDateFr(match_widgets::apiDate(*date)));
}

// Only the two buttons are disabled. The number fields stay live and can still call submit() by
// Enter.
void ScheduleMatchesSheet::setBusy(bool busy)
{
    m_cancel->setEnabled(!busy);
    m_submit->setEnabled(!busy);
    m_submit->setText(busy ? QStringLiteral("Programmation…") : kValidate);
}

void ScheduleMatchesSheet::submit()
{
    // Since Enter works during a request, the disabled button alone would not stop a second one;
    // this check does.
    if (m_schedule.isRunning())
        return;
    // Only the days are checked here, since params() has a fallback for unreadable numbers and the
    // times and date start from defaults.
    if (m_entries.days.isEmpty()) {
        ui::showSnack(this, QStringLiteral("Choisissez au moins un jour."), true);
        return;
    }
    // The parameters are worked out at this moment, so edits made while the request runs do not
    // alter it.
    m_schedule.run(m_repository->schedule(m_competitionId, schedule_form::params(m_entries)),
                   [this](qint64 count) { Q_EMIT created(count); });
}

void ScheduleMatchesSheet::open(QWidget *context, std::shared_ptr<CompetitionExtrasRepository> repository,
                                qint64 competitionId, const std::optional<QString> &dateDebut,
                                std::function<void(qint64 created)> onCreated)
{
    auto *content = new ScheduleMatchesSheet(std::move(repository), competitionId, dateDebut);
    ui::BottomSheet *sheet = ui::BottomSheet::open(context, content);
    connect(content, &ScheduleMatchesSheet::created, sheet, [sheet](qint64 count) { sheet->done(count); });
    connect(content, &ScheduleMatchesSheet::cancelled, sheet, [sheet] { sheet->done(); });
    // done() without a value gives an invalid result, which skips the callback. A count of 0 is
    // still a valid result, so onCreated(0) is called. With `context` as receiver, the connection
    // ends if that widget is destroyed first.
    connect(sheet, &ui::BottomSheet::finished, context, [onCreated = std::move(onCreated)](const QVariant &result) {
        if (result.isValid() && onCreated)
            onCreated(result.toLongLong());
    });
    content->setFocus();
}

} // namespace kelza
