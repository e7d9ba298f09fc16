#pragma once

#include "features/auth/application/auth_state.h"
#include "features/fields/data/models/field.h"
#include "features/matches/application/match_competitions_link.h"
#include "features/matches/data/match_extras_repository.h"
#include "features/matches/data/models/match_game.h"
#include "features/matches/presentation/schedule/match_form_state.h"
#include "features/teams/data/models/team.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QList>
#include <QPointer>

#include <array>
#include <map>
#include <optional>

namespace kelza {

class ChoiceSelector;
class ProviderContainer;
struct MatchFormSources;

namespace ui {
class Button;
class DropDown;
class Form;
class PickerField;
} // namespace ui

// The match form in its three modes: scheduling a new match (in a competition or not),
// editing a scheduled one, and proposing a friendly match to another team's manager (the
// user's own teams at home, the others away, no competition). The teams, venues and officials
// offered come from the chosen competition's overview when it is at hand, else from the
// cached teams and fields and the officials lookup. The page closes after a save.
class ScheduleMatchScreen : public ui::Page
{
    Q_OBJECT

public:
    // The date picker's days around today.
    static constexpr int firstDay = -365;
    static constexpr int lastDay = 1095;
    static inline const QString incompleteMessage = QStringLiteral("Renseignez les équipes, la date et l'heure.");

    ScheduleMatchScreen(ProviderContainer &container, std::optional<MatchGame> match = std::nullopt,
                        std::optional<qint64> competitionId = std::nullopt, bool friendly = false,
                        QWidget *parent = nullptr);

    bool isEditing() const { return m_match.has_value(); }
    bool isFriendly() const { return m_friendly; }
    const MatchFormState &state() const { return m_state; }
    void setStartDate(const QDate &date);
    void setStartTime(const QTime &time);

    ui::Form *form() const { return m_form; }
    ChoiceSelector *homeChoice() const { return m_home; }
    ChoiceSelector *awayChoice() const { return m_away; }
    // Null in friendly mode.
    ChoiceSelector *competitionChoice() const { return m_competition; }
    ui::DropDown *categoryChoice() const { return m_category; }
    ui::DropDown *genderChoice() const { return m_gender; }
    ChoiceSelector *venueChoice() const { return m_venue; }
    ChoiceSelector *officialChoice(std::size_t slot) const { return m_officials.at(slot); }
    ui::PickerField *dateField() const { return m_dateField; }
    ui::PickerField *timeField() const { return m_timeField; }
    ui::Button *submitButton() const { return m_submit; }

private:
    QString modeTitle() const;
    void buildForm();
    ChoiceSelector *addSelector(const QString &label, bool unassigned, std::function<void(qint64)> onChosen);
    ui::DropDown *addTextChoice(const QString &label, const QStringList &texts,
                                std::optional<QString> MatchFormState::*);
    // Follows the competition chosen: its overview, or the officials lookup without one.
    void listenToSources();
    MatchFormSources sources() const;
    // Offers the choices of the sources as they are now, showing the stored values.
    void render();
    void pickDate();
    void pickTime();
    static QCoro::Task<> chooseDate(QPointer<ScheduleMatchScreen> self, QDate initial);
    static QCoro::Task<> chooseTime(QPointer<ScheduleMatchScreen> self, QTime initial);
    void submit();
    void setBusy(bool busy);
    void finish(const MatchGame &saved);

    ProviderContainer &m_container;
    std::optional<MatchGame> m_match;
    bool m_friendly;
    MatchFormState m_state;
    ProviderSubscription<AuthStatePtr> m_auth;
    ProviderSubscription<AsyncValue<QList<Team>>> m_teams;
    ProviderSubscription<AsyncValue<QList<Field>>> m_fields;
    ProviderSubscription<QList<NamedChoice>> m_competitions;
    ProviderSubscription<std::optional<CompetitionMatchChoices>> m_overview;
    // The overview's competition (0: none listened to).
    qint64 m_overviewId = 0;
    std::map<QString, ProviderSubscription<AsyncValue<QList<OfficialCandidate>>>> m_holders;
    ui::Form *m_form;
    ui::Button *m_submit;
    ChoiceSelector *m_home = nullptr;
    ChoiceSelector *m_away = nullptr;
    ChoiceSelector *m_competition = nullptr;
    ui::DropDown *m_category = nullptr;
    ui::DropDown *m_gender = nullptr;
    ChoiceSelector *m_venue = nullptr;
    std::array<ChoiceSelector *, 7> m_officials{};
    ui::PickerField *m_dateField = nullptr;
    ui::PickerField *m_timeField = nullptr;
    ui::ScreenAction m_save;
};

} // namespace kelza
