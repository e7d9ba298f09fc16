#include "features/matches/presentation/schedule/schedule_match_screen.h"

#include "core/constants/app_theme.h"
#include "features/auth/application/auth_providers.h"
#include "features/fields/application/fields_providers.h"
#include "features/matches/application/matches_providers.h"
#include "features/matches/data/match_date_text.h"
#include "features/matches/presentation/schedule/choice_selector.h"
#include "features/matches/presentation/schedule/match_form_choices.h"
#include "features/teams/application/teams_providers.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/date_time_pickers.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/form.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/hero_header.h"
#include "shared/widgets/surface_card.h"

namespace kelza {

namespace {

constexpr int kScheduleHeroIcon = 36;
const QString kChooseTeam = QStringLiteral("Choisir");
const QString kMatchRequired = QStringLiteral("Champ requis");
const QStringList kMatchGenders{QStringLiteral("Masculin"), QStringLiteral("Féminin")};

// The posts whose holders the officials lookup gives, in the order of their selectors.
QStringList officialPosts()
{
    QStringList posts;
    for (const OfficialSlot &slot : officialSlots())
        if (!posts.contains(slot.post))
            posts.append(slot.post);
    return posts;
}

QCoro::Task<MatchGame> saveMatch(std::shared_ptr<MatchExtrasRepository> repository, MatchDraft draft)
{
    co_return co_await repository->save(std::move(draft));
}

template<typename T>
QList<T> valueOrEmpty(const AsyncValue<QList<T>> &value)
{
    const QList<T> *list = value.valueOrNull();
    return list && !value.hasError() ? *list : QList<T>();
}

} // namespace

ScheduleMatchScreen::ScheduleMatchScreen(ProviderContainer &container, std::optional<MatchGame> match,
                                         std::optional<qint64> competitionId, bool friendly, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_match(std::move(match))
    , m_friendly(friendly)
    , m_state(MatchFormState::initial(m_match, competitionId, friendly))
    , m_form(new ui::Form)
    , m_submit(new ui::Button(ui::Button::Kind::Filled))
    , m_save(this,
             {.setBusy = [this](bool busy) { setBusy(busy); },
              .showError = [this](const QString &error) { m_form->setError(error); }})
{
    setTitle(modeTitle());
    setMaxWidth(AppBreakpoints::narrowPageMaxWidth);
    auto *icon =
        new ui::GlyphIcon(m_friendly ? QStringLiteral("handshake") : QStringLiteral("sports_soccer"), kScheduleHeroIcon,
                          [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.brand.onGradient; });
    addSection(new HeroHeader(modeTitle(),
                              m_friendly ? QStringLiteral("Le responsable de l'équipe adverse devra accepter votre "
                                                          "proposition.")
                                         : QStringLiteral("Remplissez les informations du match."),
                              icon),
               AppSpacing::lg);
    buildForm();
    addSection(new SurfaceCard(m_form, QMargins(AppSpacing::lg, AppSpacing::lg, AppSpacing::lg, AppSpacing::lg)));

    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(); });
    m_teams = container.listen(this, teamsListProvider, [this](const AsyncValue<QList<Team>> &) { render(); });
    m_fields = container.listen(this, fieldsListProvider, [this](const AsyncValue<QList<Field>> &) { render(); });
    if (!m_friendly)
        m_competitions =
            container.listen(this, allCompetitionChoicesProvider, [this](const QList<NamedChoice> &) { render(); });
    listenToSources();
    render();
}

QString ScheduleMatchScreen::modeTitle() const
{
    if (m_friendly)
        return QStringLiteral("Proposer un match amical");
    return m_match ? QStringLiteral("Modifier le match") : QStringLiteral("Programmer un match");
}

void ScheduleMatchScreen::buildForm()
{
    m_home = addSelector(QStringLiteral("Équipe domicile"), false, [this](qint64 id) {
        m_state.home = id;
        render();
    });
    m_away = addSelector(QStringLiteral("Équipe extérieur"), false, [this](qint64 id) { m_state.away = id; });
    if (!m_friendly) {
        m_competition = addSelector(QStringLiteral("Type de match"), false, [this](qint64 id) {
            m_state.setCompetition(id);
            listenToSources();
            render();
        });
    }
    m_category = addTextChoice(QStringLiteral("Catégorie d'équipe"), football_constants::ageCategories(),
                               &MatchFormState::categorie);
    m_gender = addTextChoice(QStringLiteral("Genre"), kMatchGenders, &MatchFormState::genre);
    m_venue = addSelector(QStringLiteral("Stade"), false, [this](qint64 id) { m_state.venue = id; });

    m_form->addRow(new CardDivider(0));
    m_form->addRow(cardTitle(QStringLiteral("Officiels du match")));
    for (std::size_t index = 0; index < m_officials.size(); ++index)
        m_officials.at(index) = addSelector(officialSlots().at(index).label, true,
                                            [this, index](qint64 id) { m_state.officials.at(index) = id; });
    m_form->addRow(new CardDivider(0));

    m_dateField = new ui::PickerField(QStringLiteral("Date de début"));
    m_dateField->setObjectName(QStringLiteral("matchDate"));
    m_dateField->setPrefixIconName(QStringLiteral("calendar_today"));
    connect(m_dateField, &ui::PickerField::pickRequested, this, &ScheduleMatchScreen::pickDate);
    m_timeField = new ui::PickerField(QStringLiteral("Heure de début"));
    m_timeField->setObjectName(QStringLiteral("matchTime"));
    m_timeField->setPrefixIconName(QStringLiteral("schedule"));
    connect(m_timeField, &ui::PickerField::pickRequested, this, &ScheduleMatchScreen::pickTime);
    m_form->addFieldRow({m_dateField, m_timeField});
    setStartDate(m_state.date.value_or(QDate()));
    setStartTime(m_state.time.value_or(QTime()));

    m_submit->setObjectName(QStringLiteral("submitMatch"));
    setBusy(false);
    m_form->setSubmitButton(m_submit);
    connect(m_form, &ui::Form::submitted, this, &ScheduleMatchScreen::submit);
}

ChoiceSelector *ScheduleMatchScreen::addSelector(const QString &label, bool unassigned,
                                                 std::function<void(qint64)> onChosen)
{
    auto *selector = new ChoiceSelector(label, unassigned, std::move(onChosen));
    m_form->addChoice(selector);
    return selector;
}

ui::DropDown *ScheduleMatchScreen::addTextChoice(const QString &label, const QStringList &texts,
                                                 std::optional<QString> MatchFormState::*stored)
{
    auto *choice = new ui::DropDown(label);
    choice->setAccessibleName(label);
    for (const QString &text : texts)
        choice->addItem(text, text);
    choice->setCurrentValue(m_state.*stored ? QVariant(*(m_state.*stored)) : QVariant());
    connect(choice, &ui::DropDown::currentIndexChanged, this, [this, choice, stored] {
        if (const QVariant value = choice->currentValue(); value.isValid())
            m_state.*stored = value.toString();
    });
    m_form->addChoice(choice);
    return choice;
}

void ScheduleMatchScreen::listenToSources()
{
    if (m_state.competitionId != m_overviewId) {
        m_overviewId = m_state.competitionId;
        m_overview = {};
        if (m_overviewId != 0)
            m_overview = m_container.listen(this, competitionMatchChoicesProvider(m_overviewId),
                                            [this](const std::optional<CompetitionMatchChoices> &) {
                                                listenToSources();
                                                render();
                                            });
    }
    const bool overview = m_overviewId != 0 && m_overview.read().has_value();
    if (overview) {
        m_holders.clear();
        return;
    }
    if (!m_holders.empty())
        return;
    for (const QString &post : officialPosts())
        m_holders.emplace(post,
                          m_container.listen(this, officialsProvider(post),
                                             [this](const AsyncValue<QList<OfficialCandidate>> &) { render(); }));
}

MatchFormSources ScheduleMatchScreen::sources() const
{
    MatchFormSources sources;
    sources.userId = currentUserId(m_auth.read());
    sources.friendly = m_friendly;
    sources.teams = valueOrEmpty(m_teams.read());
    for (const Field &field : valueOrEmpty(m_fields.read()))
        sources.fields.append({field.id, field.nomTerrain});
    if (m_overviewId != 0)
        sources.overview = m_overview.read();
    sources.holders = [this](const QString &post) {
        QList<NamedChoice> holders;
        if (const auto found = m_holders.find(post); found != m_holders.cend())
            for (const OfficialCandidate &candidate : valueOrEmpty(found->second.read()))
                holders.append({candidate.id, candidate.name});
        return holders;
    };
    return sources;
}

void ScheduleMatchScreen::render()
{
    const MatchFormSources from = sources();
    const TeamChoices teams = match_form_choices::teams(from);
    m_home->show(teams.home, m_state.home);
    m_away->show(match_form_choices::awayOffered(teams.away, m_state.home), m_state.away);
    if (m_competition) {
        QList<NamedChoice> competitions{{0, QStringLiteral("Hors compétition")}};
        competitions.append(m_competitions.read());
        const bool known =
            std::any_of(competitions.cbegin(), competitions.cend(),
                        [id = m_state.competitionId](const NamedChoice &choice) { return choice.id == id; });
        m_competition->show(competitions, known ? m_state.competitionId : 0);
    }
    m_venue->show(match_form_choices::venues(from), m_state.venue);
    for (std::size_t index = 0; index < m_officials.size(); ++index)
        m_officials.at(index)->show(match_form_choices::officials(from, officialSlots().at(index).post),
                                    m_state.officials.at(index));
}

void ScheduleMatchScreen::setStartDate(const QDate &date)
{
    m_state.date = date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    m_dateField->setText(m_state.date ? match_widgets::formatDateFr(match_widgets::apiDate(*m_state.date))
                                      : kChooseTeam);
}

void ScheduleMatchScreen::setStartTime(const QTime &time)
{
    m_state.time = time.isValid() ? std::optional<QTime>(time) : std::nullopt;
    m_timeField->setText(m_state.time ? match_widgets::apiTime(*m_state.time) : kChooseTeam);
}

void ScheduleMatchScreen::pickDate()
{
    ui::ScreenAction::detached(this, chooseDate(this, m_state.date.value_or(QDate::currentDate())));
}

void ScheduleMatchScreen::pickTime()
{
    ui::ScreenAction::detached(this, chooseTime(this, m_state.time.value_or(QTime(16, 0))));
}

QCoro::Task<> ScheduleMatchScreen::chooseDate(QPointer<ScheduleMatchScreen> self, QDate initial)
{
    const QDate today = QDate::currentDate();
    // The picker brings a stored date outside the offered days within them.
    const std::optional<QDate> date = co_await ui::pickDate(self, initial, today.addDays(firstDay),
                                                            today.addDays(lastDay), QStringLiteral("Date de début"));
    if (self && date)
        self->setStartDate(*date);
}

QCoro::Task<> ScheduleMatchScreen::chooseTime(QPointer<ScheduleMatchScreen> self, QTime initial)
{
    const std::optional<QTime> time = co_await ui::pickTime(self, initial, QStringLiteral("Heure de début"));
    if (self && time)
        self->setStartTime(*time);
}

void ScheduleMatchScreen::submit()
{
    if (m_save.isRunning())
        return;
    bool teamsShown = true;
    for (ChoiceSelector *team : {m_home, m_away}) {
        if (!team->currentValue().isValid()) {
            team->setErrorText(kMatchRequired);
            teamsShown = false;
        }
    }
    if (!teamsShown || !m_state.isComplete()) {
        m_form->setError(incompleteMessage);
        return;
    }
    const std::optional<qint64> matchId = m_match ? std::optional<qint64>(m_match->id) : std::nullopt;
    m_save.run(saveMatch(m_container.read(matchExtrasRepositoryProvider), m_state.draft(matchId)),
               [this](MatchGame saved) { finish(saved); });
}

void ScheduleMatchScreen::setBusy(bool busy)
{
    m_form->setBusy(busy);
    m_submit->setText(busy             ? QStringLiteral("Enregistrement…")
                          : m_friendly ? QStringLiteral("ENVOYER LA PROPOSITION")
                          : m_match    ? QStringLiteral("ENREGISTRER")
                                       : QStringLiteral("PROGRAMMER LE MATCH"));
}

void ScheduleMatchScreen::finish(const MatchGame &saved)
{
    matchChanged(m_container, saved.id);
    if (m_state.competitionId != 0)
        m_container.read(competitionOverviewRefreshProvider)(m_container, m_state.competitionId);
    ui::showSnack(this,
                  m_friendly    ? QStringLiteral("Proposition envoyée au responsable de l'équipe adverse.")
                      : m_match ? QStringLiteral("Le match a été modifié.")
                                : QStringLiteral("Le match a été programmé."));
    Navigation(m_container).pop(saved);
}

} // namespace kelza
