#pragma once

#include "features/activities/data/models/activity.h"
#include "features/teams/data/models/team.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QTime>

#include <optional>
#include <utility>

namespace kelza {

class MultiLineField;
class ProviderContainer;

namespace ui {
class Button;
class CheckBox;
class DropDown;
class Form;
class PickerField;
class TextField;
} // namespace ui

// The form that plans an activity, or changes the one it is given: its title (one of the
// usual activities or a free one), description, place, day and time, team (when planning
// only), category and gender, and the acceptance of the terms. It closes with true once
// saved; offline the save is queued and the form closes all the same.
class CreateActivityScreen : public ui::Page
{
    Q_OBJECT

public:
    // The marker of the free title among the choices.
    static inline const QString freeTitle = QStringLiteral("__autre__");
    static inline const QString missingWhenMessage = QStringLiteral("Choisissez la date et l'heure.");
    static inline const QString termsMessage =
        QStringLiteral("Acceptez les conditions de programmation des activités.");
    // The offered days, from today.
    static constexpr int firstDay = -365;
    static constexpr int lastDay = 730;

    explicit CreateActivityScreen(ProviderContainer &container, std::optional<Activity> activity = std::nullopt,
                                  QWidget *parent = nullptr);
    bool isEditing() const { return m_activity.has_value(); }

    // The eight usual titles, in the order offered.
    static const QStringList &fixedTitles();

    std::optional<QDate> date() const { return m_date; }
    std::optional<QTime> time() const { return m_time; }
    void setDate(const QDate &date);
    void setTime(const QTime &time);

    ui::Form *form() const { return m_form; }
    ui::DropDown *titleChoice() const { return m_titleChoice; }
    ui::TextField *freeTitleField() const { return m_freeTitle; }
    MultiLineField *descriptionField() const { return m_description; }
    ui::TextField *placeField() const { return m_place; }
    ui::PickerField *dateField() const { return m_dateField; }
    ui::PickerField *timeField() const { return m_timeField; }
    ui::DropDown *teamChoice() const { return m_team; }
    ui::DropDown *categoryChoice() const { return m_category; }
    ui::DropDown *genderChoice() const { return m_gender; }
    ui::CheckBox *termsBox() const { return m_terms; }
    ui::Button *submitButton() const { return m_submit; }

    // The time of an activity's "heure": hours from its first two characters and minutes from
    // its fourth and fifth (each 0 when no number), none under five characters.
    static std::optional<QTime> storedTime(const std::optional<QString> &heure);

private:
    void buildFields();
    void seed(const Activity &activity);
    void renderTeams(const AsyncValue<QList<Team>> &teams);
    void showFreeTitle();
    void submit();
    void pickDate();
    void pickTime();
    static QCoro::Task<> chooseDate(QPointer<CreateActivityScreen> self, QDate initial);
    static QCoro::Task<> chooseTime(QPointer<CreateActivityScreen> self, QTime initial);

    ProviderContainer &m_container;
    std::optional<Activity> m_activity;
    std::optional<QDate> m_date;
    std::optional<QTime> m_time;
    // The teams the team choice lists (none before the first list).
    std::optional<QList<std::pair<qint64, QString>>> m_teamEntries;
    ProviderSubscription<AsyncValue<QList<Team>>> m_teams;
    ui::Form *m_form;
    ui::Button *m_submit;
    ui::DropDown *m_titleChoice = nullptr;
    ui::TextField *m_freeTitle = nullptr;
    MultiLineField *m_description = nullptr;
    ui::TextField *m_place = nullptr;
    ui::PickerField *m_dateField = nullptr;
    ui::PickerField *m_timeField = nullptr;
    ui::DropDown *m_team = nullptr;
    ui::DropDown *m_category = nullptr;
    ui::DropDown *m_gender = nullptr;
    ui::CheckBox *m_terms = nullptr;
    ui::ScreenAction m_save;
};

} // namespace kelza
