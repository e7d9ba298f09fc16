#include "features/activities/presentation/screens/create_activity_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/activities/application/activities_providers.h"
#include "features/activities/data/activities_repository.h"
#include "features/teams/application/teams_providers.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/date_time_pickers.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "shared/utils/api_date.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/multi_line_field.h"
#include "shared/widgets/surface_card.h"

namespace kelza {

namespace {

constexpr int kActivityDescriptionLines = 3;
const QString kActivityRequired = QStringLiteral("Champ requis");
const QStringList kActivityGenders{QStringLiteral("Masculin"), QStringLiteral("Féminin")};

QString requiredActivityText(const QString &text)
{
    return text.trimmed().isEmpty() ? kActivityRequired : QString();
}

// A choice whose first item stands for none, then `texts`; `stored` is chosen when it is
// one of them.
ui::DropDown *optionalChoice(const QString &label, const QString &none, const QStringList &texts,
                             const std::optional<QString> &stored)
{
    auto *choice = new ui::DropDown(label);
    choice->addItem(none);
    for (const QString &text : texts)
        choice->addItem(text, text);
    choice->setCurrentIndex(0);
    if (stored && texts.contains(*stored))
        choice->setCurrentValue(*stored);
    return choice;
}

std::optional<QString> chosenText(const ui::DropDown *choice)
{
    const QVariant value = choice->currentValue();
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

const QStringList &CreateActivityScreen::fixedTitles()
{
    static const QStringList titles{
        QStringLiteral("Entraînements physiques et techniques"),
        QStringLiteral("Analyse vidéo et tactique"),
        QStringLiteral("Réunions d'équipe et briefings tactiques"),
        QStringLiteral("Séances d'étirements et de récupération"),
        QStringLiteral("Sessions de travail mental et de motivation"),
        QStringLiteral("Scouting et recrutement"),
        QStringLiteral("Gestion de la logistique et des équipements"),
        QStringLiteral("Relations publiques et communication"),
    };
    return titles;
}

CreateActivityScreen::CreateActivityScreen(ProviderContainer &container, std::optional<Activity> activity,
                                           QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_activity(std::move(activity))
    , m_form(new ui::Form)
    , m_submit(new ui::Button(ui::Button::Kind::Filled))
    , m_save(this, m_form->actionView())
{
    setTitle(isEditing() ? QStringLiteral("Mettre à jour l'activité") : QStringLiteral("Programmer une activité"));
    buildFields();
    if (m_activity)
        seed(*m_activity);
    showFreeTitle();
    setDate(m_date.value_or(QDate()));
    setTime(m_time.value_or(QTime()));

    setMaxWidth(AppBreakpoints::narrowPageMaxWidth);
    addSection(new SurfaceCard(m_form, QMargins(AppSpacing::lg, AppSpacing::lg, AppSpacing::lg, AppSpacing::lg)));

    m_form->trackValue([this] { return m_date ? QVariant(*m_date) : QVariant(); });
    m_form->trackValue([this] { return m_time ? QVariant(*m_time) : QVariant(); });
    m_form->trackValue([this] { return m_description->text(); });
    m_form->trackValue([this] { return m_terms->isChecked(); });
    askBeforeLeaving([this] { return m_form->isChanged(); });

    if (!isEditing()) {
        m_teams = container.listen(this, teamsListProvider,
                                   [this](const AsyncValue<QList<Team>> &teams) { renderTeams(teams); });
        renderTeams(m_teams.read());
    }
}

void CreateActivityScreen::buildFields()
{
    m_form->addRow(new ui::Label(QStringLiteral("Remplissez les informations concernant l'activité."),
                                 [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }));

    m_titleChoice = new ui::DropDown(QStringLiteral("Choisir une activité"));
    m_titleChoice->setObjectName(QStringLiteral("activityTitleChoice"));
    for (const QString &title : fixedTitles())
        m_titleChoice->addItem(title, title);
    m_titleChoice->addItem(QStringLiteral("Autre (saisie libre)"), freeTitle);
    m_titleChoice->setCurrentIndex(-1);
    m_form->addChoice(m_titleChoice, [](const QVariant &value) {
        return value.isValid() ? QString() : QStringLiteral("Sélectionnez une activité");
    });
    connect(m_titleChoice, &ui::DropDown::currentIndexChanged, this, &CreateActivityScreen::showFreeTitle);

    m_freeTitle = new ui::TextField(QStringLiteral("Titre de l'activité"));
    m_freeTitle->setObjectName(QStringLiteral("activityFreeTitle"));
    m_freeTitle->setMaxLength(text_limits::otherText);
    m_form->addField(m_freeTitle, &requiredActivityText);
    m_form->setServerField(QStringLiteral("titre"), m_freeTitle);

    m_description = new MultiLineField(QStringLiteral("Description de l'activité"), kActivityDescriptionLines);
    m_description->setObjectName(QStringLiteral("activityDescription"));
    m_description->setMaxLength(text_limits::content);
    m_form->addCheckedInput(m_description, [this] { return requiredActivityText(m_description->text()); });
    m_form->setServerField(QStringLiteral("contenu"), m_description);

    m_place = new ui::TextField(QStringLiteral("Lieu"));
    m_place->setObjectName(QStringLiteral("activityPlace"));
    m_place->setMaxLength(text_limits::place);
    m_form->addField(m_place, &requiredActivityText);
    m_form->setServerField(QStringLiteral("lieu"), m_place);

    m_dateField = new ui::PickerField(QStringLiteral("Date de l'activité"));
    m_dateField->setObjectName(QStringLiteral("activityDate"));
    m_dateField->setPrefixIconName(QStringLiteral("calendar_today"));
    connect(m_dateField, &ui::PickerField::pickRequested, this, &CreateActivityScreen::pickDate);
    m_timeField = new ui::PickerField(QStringLiteral("Heure"));
    m_timeField->setObjectName(QStringLiteral("activityTime"));
    m_timeField->setPrefixIconName(QStringLiteral("schedule"));
    connect(m_timeField, &ui::PickerField::pickRequested, this, &CreateActivityScreen::pickTime);
    m_form->addFieldRow({m_dateField, m_timeField});
    m_form->setServerField(QStringLiteral("date"), m_dateField);
    m_form->setServerField(QStringLiteral("heure"), m_timeField);

    if (!isEditing()) {
        m_team = new ui::DropDown(QStringLiteral("Équipe"));
        m_team->setObjectName(QStringLiteral("activityTeam"));
        m_form->addChoice(m_team);
    }
    m_category = optionalChoice(QStringLiteral("Catégorie"), QStringLiteral("Toutes les catégories"),
                                football_constants::ageCategories(), m_activity ? m_activity->categorie : std::nullopt);
    m_category->setObjectName(QStringLiteral("activityCategory"));
    m_form->addChoice(m_category);
    m_gender = optionalChoice(QStringLiteral("Genre"), QStringLiteral("Tous"), kActivityGenders,
                              m_activity ? m_activity->genre : std::nullopt);
    m_gender->setObjectName(QStringLiteral("activityGender"));
    m_form->addChoice(m_gender);

    m_terms = new ui::CheckBox(QStringLiteral("J'ai lu et j'accepte les conditions de programmation des activités"));
    m_terms->setObjectName(QStringLiteral("acceptTerms"));
    m_terms->setChecked(isEditing());
    m_form->addRow(m_terms);

    m_submit->setObjectName(QStringLiteral("submitActivity"));
    m_submit->setIconName(QStringLiteral("save"));
    m_submit->setText(isEditing() ? QStringLiteral("Enregistrer l'activité") : QStringLiteral("ENREGISTRER"));
    m_form->setSubmitButton(m_submit);
    connect(m_form, &ui::Form::submitted, this, &CreateActivityScreen::submit);
}

void CreateActivityScreen::seed(const Activity &activity)
{
    if (fixedTitles().contains(activity.titre)) {
        m_titleChoice->setCurrentValue(activity.titre);
    } else {
        m_titleChoice->setCurrentValue(freeTitle);
        m_freeTitle->setText(activity.titre);
    }
    m_description->setText(activity.contenu.value_or(QString()));
    m_place->setText(activity.lieu.value_or(QString()));
    if (const std::optional<QDateTime> day = parseApiDate(activity.date.value_or(QString())))
        m_date = day->date();
    m_time = storedTime(activity.heure);
}

std::optional<QTime> CreateActivityScreen::storedTime(const std::optional<QString> &heure)
{
    if (!heure || heure->size() < 5)
        return std::nullopt;
    const QTime time(heure->left(2).toInt(), heure->mid(3, 2).toInt());
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

void CreateActivityScreen::renderTeams(const AsyncValue<QList<Team>> &teams)
{
    QList<std::pair<qint64, QString>> entries;
    for (const Team &team : teams.hasValue() ? teams.value() : QList<Team>())
        entries.append({team.id, team.nom});
    // The entries are put again only when the teams listed changed (an open list stays open).
    if (entries == m_teamEntries)
        return;
    m_teamEntries = entries;
    const QVariant chosen = m_team->currentValue();
    const QSignalBlocker quiet(m_team);
    m_team->clear();
    m_team->addItem(QStringLiteral("Aucune équipe"));
    for (const auto &[id, name] : std::as_const(entries))
        m_team->addItem(name, id);
    m_team->setCurrentIndex(0);
    if (chosen.isValid())
        m_team->setCurrentValue(chosen);
}

void CreateActivityScreen::showFreeTitle()
{
    m_freeTitle->setVisible(m_titleChoice->currentValue() == freeTitle);
}

void CreateActivityScreen::setDate(const QDate &date)
{
    m_date = date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    m_dateField->setText(m_date ? m_date->toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void CreateActivityScreen::setTime(const QTime &time)
{
    m_time = time.isValid() ? std::optional<QTime>(time) : std::nullopt;
    m_timeField->setText(m_time ? m_time->toString(QStringLiteral("HH:mm")) : QString());
}

void CreateActivityScreen::pickDate()
{
    ui::ScreenAction::detached(this, chooseDate(this, m_date.value_or(QDate::currentDate())));
}

void CreateActivityScreen::pickTime()
{
    ui::ScreenAction::detached(this, chooseTime(this, m_time.value_or(QTime::currentTime())));
}

QCoro::Task<> CreateActivityScreen::chooseDate(QPointer<CreateActivityScreen> self, QDate initial)
{
    const QDate today = QDate::currentDate();
    // The picker brings a day outside the offered ones within them.
    const std::optional<QDate> date = co_await ui::pickDate(
        self, initial, today.addDays(firstDay), today.addDays(lastDay), QStringLiteral("Date de l'activité"));
    if (self && date)
        self->setDate(*date);
}

QCoro::Task<> CreateActivityScreen::chooseTime(QPointer<CreateActivityScreen> self, QTime initial)
{
    // Under the time field: the date beside it stays in sight.
    const std::optional<QTime> time =
        co_await ui::pickTime(self, initial, QStringLiteral("Heure"), self ? self->m_timeField : nullptr);
    if (self && time)
        self->setTime(*time);
}

void CreateActivityScreen::submit()
{
    if (m_save.isRunning())
        return;
    if (!m_date || !m_time) {
        m_form->setError(missingWhenMessage);
        return;
    }
    if (!m_terms->isChecked()) {
        m_form->setError(termsMessage);
        return;
    }
    m_form->setError({});
    const QString choice = m_titleChoice->currentValue().toString();
    const QString titre = choice == freeTitle ? m_freeTitle->text().trimmed() : choice;
    const QString date = m_date->toString(QStringLiteral("yyyy-MM-dd"));
    const QString heure = m_time->toString(QStringLiteral("HH:mm"));
    const QString contenu = m_description->text().trimmed();
    const QString lieu = m_place->text().trimmed();
    const std::shared_ptr<ActivitiesRepository> repository = m_container.read(activitiesRepositoryProvider);
    auto close = [this] { Navigation(m_container).pop(true); };
    if (m_activity) {
        m_save.run(repository->update(m_activity->id,
                                      {titre, contenu, date, heure, lieu, chosenText(m_category).value_or(QString()),
                                       chosenText(m_gender).value_or(QString()), std::nullopt}),
                   [close](std::optional<Activity>) { close(); });
        return;
    }
    const QVariant team = m_team->currentValue();
    m_save.run(repository->create({titre, contenu, date, heure, lieu, chosenText(m_category), chosenText(m_gender),
                                   team.isValid() ? std::optional<qint64>(team.toLongLong()) : std::nullopt}),
               [close](Activity) { close(); });
}

} // namespace kelza
