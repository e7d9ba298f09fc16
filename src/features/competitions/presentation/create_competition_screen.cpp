/*
 * Builds the competition form, fills it from the competition given, and takes a save from the
 * fields to the closing of the page. Texts and choices live in their widgets, while the start date
 * and time live in m_date and m_time and are only shown by their picker fields. The form's
 * submitted signal leads to submit(), which copies the draft and the cover and runs save() through
 * m_save. finish() then records the id before it shows a cover failure or closes the page, so the
 * next save knows which competition it concerns.
 */
#include "features/competitions/presentation/create_competition_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/auth/application/auth_providers.h"
#include "features/matches/data/match_date_text.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/date_time_pickers.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/form.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/cover_button.h"
#include "shared/widgets/hero_header.h"
#include "shared/widgets/manager_line.h"
#include "shared/widgets/multi_line_field.h"
#include "shared/widgets/surface_card.h"

namespace kelza {

namespace {

constexpr int kFormCoverHeight = 180; // kit: allow the cover picker's fixed height
constexpr int kCompetitionDescriptionLines = 3;
const QString kChooseCategory = QStringLiteral("Choisir");
const QString kCompetitionSaveError = QStringLiteral("Une erreur est survenue.");
// These texts are both shown and sent, so a stored genre spelled any other way leaves the choice
// empty.
const QStringList kCompetitionGenders{QStringLiteral("Masculin"), QStringLiteral("Féminin")};

// Blank text counts as no value: "  " gives none, and " 2025-2026 " gives "2025-2026".
std::optional<QString> trimmedCompetitionText(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// An invalid QVariant means that nothing is chosen yet, which becomes none rather than an empty
// text.
std::optional<QString> chosenOption(const ui::DropDown *choice)
{
    const QVariant value = choice->currentValue();
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The check answers with an empty text when the choice passes. The message is captured by value
// because the form calls the check long after this function has returned.
ui::Form::ChoiceCheck requiredChoice(const QString &message)
{
    return [message](const QVariant &value) { return value.isValid() ? QString() : message; };
}

// Each text is both the label and the value of its item, so chosenOption() reads back exactly the
// text that was listed. The drop-down has no parent yet; the caller hands it to the form.
ui::DropDown *dropDownOf(const QString &label, const QStringList &texts, const std::optional<QString> &stored)
{
    auto *choice = new ui::DropDown(label);
    for (const QString &text : texts)
        choice->addItem(text, text);
    // A stored value is kept only when it is one of the items.
    if (stored && texts.contains(*stored))
        choice->setCurrentValue(*stored);
    return choice;
}

} // namespace

// Members are initialised in the order of their declaration: saveView() uses m_form at once, so
// m_form must stay declared before m_save. The other widgets are created in the body, in the order
// of the form's rows.
CreateCompetitionScreen::CreateCompetitionScreen(ProviderContainer &container, std::optional<Competition> competition,
                                                 QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_competition(std::move(competition))
    , m_form(new ui::Form)
    , m_submit(new ui::Button(ui::Button::Kind::Filled))
    , m_save(this, saveView())
{
    const QString title =
        isEditing() ? QStringLiteral("Modifier la compétition") : QStringLiteral("Créer une compétition");
    setTitle(title);
    // With the id known from the start, the first save of an edited competition is already an
    // update.
    if (m_competition)
        m_savedId = m_competition->id;

    m_form->addRow(coverArea());
    m_name = new ui::TextField(QStringLiteral("Nom de la compétition"));
    m_name->setObjectName(QStringLiteral("competitionName"));
    m_name->setMaxLength(text_limits::name);
    m_form->addField(m_name, [](const QString &text) {
        return text.trimmed().isEmpty() ? QStringLiteral("Le nom est requis") : QString();
    });
    m_form->setServerField(QStringLiteral("nom"), m_name);
    m_season = new ui::TextField(QStringLiteral("Saison (ex : 2025-2026)"));
    m_season->setObjectName(QStringLiteral("competitionSeason"));
    m_season->setMaxLength(text_limits::otherText);
    m_form->addField(m_season);
    m_form->setServerField(QStringLiteral("saison"), m_season);

    // The two choices take their stored value here, at creation; seed() fills only the other
    // fields.
    m_category = dropDownOf(QStringLiteral("Catégorie d'équipe"), football_constants::ageCategories(),
                            m_competition ? m_competition->categorie : std::nullopt);
    m_category->setObjectName(QStringLiteral("competitionCategory"));
    m_form->addChoice(m_category, requiredChoice(QStringLiteral("Choisissez une catégorie")));
    m_form->setServerField(QStringLiteral("categorie"), m_category);
    m_gender =
        dropDownOf(QStringLiteral("Genre"), kCompetitionGenders, m_competition ? m_competition->genre : std::nullopt);
    m_gender->setObjectName(QStringLiteral("competitionGender"));
    m_form->addChoice(m_gender, requiredChoice(QStringLiteral("Choisissez un genre")));
    m_form->setServerField(QStringLiteral("genre"), m_gender);

    m_dateField = new ui::PickerField(QStringLiteral("Date de début"));
    m_dateField->setObjectName(QStringLiteral("competitionDate"));
    m_dateField->setPrefixIconName(QStringLiteral("calendar_today"));
    connect(m_dateField, &ui::PickerField::pickRequested, this, &CreateCompetitionScreen::pickDate);
    m_timeField = new ui::PickerField(QStringLiteral("Heure de début"));
    m_timeField->setObjectName(QStringLiteral("competitionTime"));
    m_timeField->setPrefixIconName(QStringLiteral("schedule"));
    connect(m_timeField, &ui::PickerField::pickRequested, this, &CreateCompetitionScreen::pickTime);
    m_form->addFieldRow({m_dateField, m_timeField});
    m_form->setServerField(QStringLiteral("date_debut"), m_dateField);
    m_form->setServerField(QStringLiteral("heure_debut"), m_timeField);

    m_description = new MultiLineField(QStringLiteral("Description de la compétition"), kCompetitionDescriptionLines);
    m_description->setObjectName(QStringLiteral("competitionDescription"));
    m_description->setMaxLength(text_limits::otherText);
    m_form->addRow(m_description);
    m_form->setServerField(QStringLiteral("description"), m_description);
    m_form->addRow(managerLine());

    m_terms = new ui::CheckBox(QStringLiteral("J'accepte les conditions d'utilisation"));
    m_terms->setObjectName(QStringLiteral("acceptTerms"));
    // An edited competition starts with the terms accepted, whereas a new one needs the box ticked
    // before submit() goes on.
    m_terms->setChecked(isEditing());
    m_form->addRow(m_terms);
    // Once the terms are accepted, the message asking for them is out of date.
    connect(m_terms, &QAbstractButton::toggled, this, [this](bool checked) {
        // Only the message about the terms is removed; an error left by a save or by the cover
        // stays visible.
        if (checked && m_form->error() == termsMessage)
            m_form->setError({});
    });

    m_submit->setObjectName(QStringLiteral("submitCompetition"));
    // Gives the button its first text, since it was created without one.
    setBusy(false);
    m_form->setSubmitButton(m_submit);
    connect(m_form, &ui::Form::submitted, this, &CreateCompetitionScreen::submit);

    // Both branches go through the date and time setters, so the picker fields show either a value
    // or "Choisir" from the beginning.
    if (m_competition) {
        seed(*m_competition);
    } else {
        setStartDate({});
        setStartTime({});
    }

    auto *icon =
        new ui::GlyphIcon(QStringLiteral("emoji_events"), 36,
                          [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.brand.onGradient; });
    setMaxWidth(AppBreakpoints::narrowPageMaxWidth);
    addSection(new HeroHeader(title, QStringLiteral("Remplissez les informations de la compétition."), icon),
               AppSpacing::lg);
    addSection(new SurfaceCard(m_form, QMargins(AppSpacing::lg, AppSpacing::lg, AppSpacing::lg, AppSpacing::lg)));

    // These values are not in fields given to addField() or addChoice(), so the form gets a getter
    // for each. They are registered after the stored values are in place. Date and time are
    // tracked as values, an unset one being an invalid QVariant.
    m_form->trackValue([this] { return m_coverArea->pickedFile().value_or(QString()); });
    m_form->trackValue([this] { return m_date ? QVariant(*m_date) : QVariant(); });
    m_form->trackValue([this] { return m_time ? QVariant(*m_time) : QVariant(); });
    m_form->trackValue([this] { return m_description->text(); });
    m_form->trackValue([this] { return m_terms->isChecked(); });
    askBeforeLeaving([this] { return m_form->isChanged(); });

    // The callback ignores its argument and renderManager() reads m_auth, so the subscription must
    // be stored before the direct call that draws the present user.
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { renderManager(); });
    renderManager();
}

// Runs from the constructor's initialiser list, when m_form exists but the form's fields don't.
// The lambda only captures the screen, and reads its members when a save calls it.
ui::ScreenActionView CreateCompetitionScreen::saveView()
{
    // The form's view, with the button's text while saving.
    ui::ScreenActionView view = m_form->actionView();
    view.setBusy = [this](bool busy) { setBusy(busy); };
    return view;
}

QWidget *CreateCompetitionScreen::coverArea()
{
    // Preparing a picture calls the form's setBusy() directly, not the screen's, so the button
    // keeps its usual text instead of announcing a save.
    m_coverArea = new CoverButton(m_container.read(networkImageLoaderProvider).get(), kFormCoverHeight,
                                  {QStringLiteral("Image de la compétition"), QStringLiteral("Téléchargez une image"),
                                   QStringLiteral("uploadCover")},
                                  coverOptions,
                                  {.setBusy = [this](bool busy) { m_form->setBusy(busy); },
                                   .showError = [this](const QString &error) { m_form->setError(error); }},
                                  m_competition ? m_competition->photo : std::nullopt);
    m_coverArea->setObjectName(QStringLiteral("competitionCover"));
    connect(m_coverArea, &QAbstractButton::clicked, this, &CreateCompetitionScreen::pickCover);
    return m_coverArea;
}

QWidget *CreateCompetitionScreen::managerLine()
{
    m_manager = new ManagerLine(m_container.read(networkImageLoaderProvider).get());
    return m_manager;
}

// A missing or unreadable date or time becomes an invalid QDate or QTime, which the setters turn
// back into none and show as "Choisir".
void CreateCompetitionScreen::seed(const Competition &competition)
{
    m_name->setText(competition.nom);
    m_season->setText(competition.saison.value_or(QString()));
    m_description->setText(competition.description.value_or(QString()));
    const std::optional<QDate> date = storedDate(competition.dateDebut);
    const std::optional<QTime> time = storedTime(competition.heureDebut);
    setStartDate(date.value_or(QDate()));
    setStartTime(time.value_or(QTime()));
}

std::optional<QDate> CreateCompetitionScreen::storedDate(const std::optional<QString> &text)
{
    return match_widgets::storedDate(text);
}

std::optional<QTime> CreateCompetitionScreen::storedTime(const std::optional<QString> &text)
{
    return match_widgets::storedTime(text);
}

// The value and the text shown change together here, so m_date must not be written elsewhere. An
// invalid date clears the choice.
void CreateCompetitionScreen::setStartDate(const QDate &date)
{
    m_date = date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    // formatDateFr() takes the API's text, hence the conversion first; draft() sends that same API
    // form, never the French one.
    m_dateField->setText(m_date ? match_widgets::formatDateFr(match_widgets::apiDate(*m_date), false)
                                : kChooseCategory);
}

// Works like setStartDate(), except that the text shown is the very one draft() sends.
void CreateCompetitionScreen::setStartTime(const QTime &time)
{
    m_time = time.isValid() ? std::optional<QTime>(time) : std::nullopt;
    m_timeField->setText(m_time ? match_widgets::apiTime(*m_time) : kChooseCategory);
}

// With nobody signed in, the line gets no avatar and an empty name.
void CreateCompetitionScreen::renderManager()
{
    const AppUser *user = signedInUser(m_auth.read());
    m_manager->showUser(user ? user->avatar : std::nullopt, user ? user->fullName() : QString());
}

// When idle, the text depends on whether a competition was given at opening, not on m_savedId.
void CreateCompetitionScreen::setBusy(bool busy)
{
    m_form->setBusy(busy);
    m_submit->setText(busy              ? QStringLiteral("Enregistrement…")
                          : isEditing() ? QStringLiteral("ENREGISTRER")
                                        : QStringLiteral("CRÉER LA COMPÉTITION"));
}

// A running save already holds its own copy of the cover, so a picture chosen meanwhile would not
// be part of it.
void CreateCompetitionScreen::pickCover()
{
    if (!m_save.isRunning())
        m_coverArea->pick();
}

// The picker opens on the date already chosen, or on today when there is none.
void CreateCompetitionScreen::pickDate()
{
    ui::ScreenAction::detached(this, chooseDate(this, m_date.value_or(QDate::currentDate())));
}

// Without a chosen time the picker opens at 16:00, which is stored only if the user confirms it.
void CreateCompetitionScreen::pickTime()
{
    ui::ScreenAction::detached(this, chooseTime(this, m_time.value_or(QTime(16, 0))));
}

// The screen can be destroyed while the picker is open. The coroutine is therefore static and
// holds a QPointer, tested after the wait; using the screen without that test would touch freed
// memory. No date returned leaves the current one as it was.
QCoro::Task<> CreateCompetitionScreen::chooseDate(QPointer<CreateCompetitionScreen> self, QDate initial)
{
    // The bounds are counted in days: 1095 is three times 365 and 1825 five times 365, so about
    // three years back and five ahead.
    const QDate today = QDate::currentDate();
    // The picker brings a stored date outside the offered days within them.
    const std::optional<QDate> date = co_await ui::pickDate(self, initial, today.addDays(firstDay),
                                                            today.addDays(lastDay), QStringLiteral("Date de début"));
    if (self && date)
        self->setStartDate(*date);
}

// Follows the same rule as chooseDate(): the screen is tested again after the wait, and no answer
// changes nothing.
QCoro::Task<> CreateCompetitionScreen::chooseTime(QPointer<CreateCompetitionScreen> self, QTime initial)
{
    const std::optional<QTime> time = co_await ui::pickTime(self, initial, QStringLiteral("Heure de début"));
    if (self && time)
        self->setStartTime(*time);
}

// Blank optional texts and unset choices are left as none. The name is trimmed but has no such
// fallback, and relies on the form's check to be non-empty.
CompetitionDraft CreateCompetitionScreen::draft() const
{
    CompetitionDraft draft;
    draft.nom = m_name->text().trimmed();
    draft.description = trimmedCompetitionText(m_description->text());
    draft.categorie = chosenOption(m_category);
    draft.genre = chosenOption(m_gender);
    if (m_date)
        draft.dateDebut = match_widgets::apiDate(*m_date);
    if (m_time)
        draft.heureDebut = match_widgets::apiTime(*m_time);
    draft.saison = trimmedCompetitionText(m_season->text());
    return draft;
}

// A second submission during a save is dropped, which keeps a new competition from being sent
// twice. One made while the cover is being prepared is dropped too, as the picture would be
// missing from it.
void CreateCompetitionScreen::submit()
{
    if (m_save.isRunning() || m_coverArea->isPreparing())
        return;
    // The terms box is added as a plain row without a check of its own, so it is tested here,
    // before anything is sent.
    if (!m_terms->isChecked()) {
        m_form->setError(termsMessage);
        return;
    }
    // The arguments are copied when the save starts, so later changes to the fields don't affect
    // it. An empty m_savedId asks for a creation.
    m_save.run(save(&m_container, m_savedId, draft(), m_coverArea->picked()),
               [this](SavedCompetition saved) { finish(saved); });
}

// The picture stays in the `cover` parameter until the awaited save ends, so it must be taken by
// value and not reduced to its path by the caller. Being static, the coroutine needs nothing from
// the screen.
QCoro::Task<SavedCompetition> CreateCompetitionScreen::save(ProviderContainer *container, std::optional<qint64> id,
                                                            CompetitionDraft draft,
                                                            std::optional<ui::PickedImage> cover)
{
    std::optional<QString> coverFile;
    if (cover)
        coverFile = cover->filePath();
    co_return co_await saveCompetition(container, id, std::move(draft), std::move(coverFile));
}

// If a first save creates competition 12 and its cover fails, the id is kept before the early
// return, and the next submit() passes 12 instead of none.
void CreateCompetitionScreen::finish(const SavedCompetition &saved)
{
    // From now on a save updates this competition, whatever became of the cover.
    m_savedId = saved.competition.id;
    if (saved.coverFailure) {
        // A failure without an expected message gets the general text, so the user is told
        // something in each case.
        m_form->setError(ui::expectedFailureMessage(saved.coverFailure).value_or(kCompetitionSaveError));
        return;
    }
    // The saved competition is handed back as the result of the page, for the one that opened it.
    Navigation(m_container).pop(saved.competition);
}

} // namespace kelza
