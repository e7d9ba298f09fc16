#pragma once

#include "features/competitions/presentation/detail/schedule_form_values.h"
#include "platform/ui/screen_action.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace kelza {

class CompetitionExtrasRepository;

namespace ui {
class Button;
class Chip;
class PickerField;
class TextField;
} // namespace ui

// The sheet "Programmer des matchs": the days of the week the matches may be played on, the
// three preferred kick-off times, how many matches a week and how many times a day, and the
// first day. "Valider" asks the server for the fixtures; the sheet then closes with the
// number of matches created. A refusal shows its message and keeps the entries.
class ScheduleMatchesSheet : public QWidget
{
    Q_OBJECT

public:
    ScheduleMatchesSheet(std::shared_ptr<CompetitionExtrasRepository> repository, qint64 competitionId,
                         const std::optional<QString> &dateDebut, QWidget *parent = nullptr);

    // Opens the sheet over the window of `context`; `onCreated` gets the number of matches
    // created, and is not called when the sheet is dismissed or cancelled.
    static void open(QWidget *context, std::shared_ptr<CompetitionExtrasRepository> repository, qint64 competitionId,
                     const std::optional<QString> &dateDebut, std::function<void(qint64 created)> onCreated);

    const schedule_form::Entries &entries() const { return m_entries; }

Q_SIGNALS:
    void created(qint64 count);
    void cancelled();

private:
    enum Slot { morning, midday, evening };

    QWidget *dayChips();
    ui::PickerField *timeField(Slot slot, const QString &label, const QString &name);
    void showTime(Slot slot);
    void pickTime(Slot slot);
    void pickStart();
    void setBusy(bool busy);
    void submit();

    static QCoro::Task<> chooseTime(QPointer<ScheduleMatchesSheet> self, Slot slot, QTime initial, QString label);
    static QCoro::Task<> chooseStart(QPointer<ScheduleMatchesSheet> self, QDate initial);

    std::shared_ptr<CompetitionExtrasRepository> m_repository;
    qint64 m_competitionId;
    schedule_form::Entries m_entries;
    std::array<ui::PickerField *, 3> m_times{};
    ui::TextField *m_perWeek;
    ui::TextField *m_perDay;
    ui::PickerField *m_start;
    ui::Button *m_cancel;
    ui::Button *m_submit;
    ui::ScreenAction m_schedule;
};

} // namespace kelza
