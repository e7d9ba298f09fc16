#include "features/players/presentation/position_card.h"

#include "core/constants/text_limits.h"
#include "features/players/application/players_providers.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/data/teams_repository.h"
#include "platform/json/json_qt.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/paths/teams_paths.h"
#include "shared/utils/football_constants.h"
#include "shared/utils/lenient_json.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/stat_tile.h"
#include "shared/widgets/surface_card.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <boost/json/object.hpp>

namespace kelza {

namespace {

constexpr int kFieldGap = AppSpacing::sm;

QStringList withCurrent(QStringList choices, const std::optional<QString> &current)
{
    if (current && !choices.contains(*current))
        choices.append(*current);
    return choices;
}

// The team of the membership, pressable: logo, name and a chevron.
class TeamRow : public QWidget
{
public:
    TeamRow(const PlayerPosition &position, media::NetworkImageLoader *loader, std::function<void()> onPress,
            QWidget *parent)
        : QWidget(parent)
        , m_onPress(std::move(onPress))
    {
        setObjectName(QStringLiteral("teamRow"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        const QString name = position.teamName.value_or(QStringLiteral("Équipe"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, AppSpacing::chip, 0, AppSpacing::chip);
        row->setSpacing(AppSpacing::sm);
        row->addWidget(new AppAvatar(loader, position.teamLogo, name, AppAvatarSize::xl, true, {}, this));
        auto *label = new ElidedLabel(
            name, [](const ui::ThemeData &t) { return t.textTheme.titleSmall.withWeight(700); }, this);
        label->setObjectName(QStringLiteral("teamName"));
        row->addWidget(label, 1);
        row->addWidget(new ui::GlyphIcon(
            QStringLiteral("chevron_right"), 22,
            [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.textTheme.bodySmall.color; }, this));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onPress();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            m_onPress();
        else
            QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_onPress;
};

QString measureText(const std::optional<double> &value)
{
    if (!value)
        return QString();
    const boost::json::value number(*value);
    return lenient::asStr(&number).value_or(QString());
}

void fillChoices(ui::DropDown *field, const QStringList &choices, const std::optional<QString> &current,
                 const std::optional<QString> &noneLabel = std::nullopt)
{
    const QSignalBlocker blocker(field);
    const QSignalBlocker comboBlocker(field->comboBox());
    field->clear();
    for (const QString &choice : choices) {
        if (noneLabel && choice == *noneLabel)
            field->addItem(choice, QVariant());
        else
            field->addItem(choice, choice);
    }
    if (current)
        field->setCurrentValue(*current);
    else if (noneLabel)
        field->setCurrentIndex(0);
    else
        field->setCurrentIndex(-1);
}

std::optional<QString> chosenEntry(const ui::DropDown *field)
{
    const QVariant value = field->currentValue();
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

QLabel *sectionHeading(const QString &text, QWidget *parent)
{
    auto *label = new ui::Label(
        text, [](const ui::ThemeData &t) { return t.textTheme.titleSmall.withWeight(700); }, parent);
    label->setObjectName(QStringLiteral("statisticsHeading"));
    return label;
}

} // namespace

PositionCard::PositionCard(ProviderContainer &container, const PlayerPosition &position, bool canEdit, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_position(position)
    , m_canEdit(canEdit)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_type(position.type)
    , m_poste(position.poste)
    , m_categorie(position.categorie)
    , m_save(
          this,
          {.setBusy = [this](bool busy) { setSaving(busy); },
           .showError = [this](const QString &message) { showError(message); },
           .showFieldErrors = [this](const QString &message,
                                     const FieldErrors &errors) { showError(m_serverFields.show(message, errors)); }})
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(cardTitle(QStringLiteral("Informations du membre"), content));
    column->addSpacing(AppSpacing::xs);
    m_teamRowSlot = new QVBoxLayout;
    m_teamRowSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_teamRowSlot);
    column->addSpacing(AppSpacing::sm);

    m_form = new QWidget(content);
    m_form->setObjectName(QStringLiteral("positionForm"));
    auto *formColumn = new QVBoxLayout(m_form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(kFieldGap);
    m_typeField = new ui::DropDown(QStringLiteral("Type de poste"), m_form);
    m_posteField = new ui::DropDown(QStringLiteral("Poste"), m_form);
    m_piedField = new ui::TextField(QStringLiteral("Pied fort"), m_form);
    m_maillotField = new ui::TextField(QStringLiteral("Numéro de maillot"), m_form);
    m_categorieField = new ui::DropDown(QStringLiteral("Catégorie"), m_form);
    m_tailleField = new ui::TextField(QStringLiteral("Taille (m)"), m_form);
    m_poidsField = new ui::TextField(QStringLiteral("Poids (kg)"), m_form);
    m_nationaliteField = new ui::TextField(QStringLiteral("Nationalité"), m_form);
    const QList<std::pair<QWidget *, const char *>> names{
        {m_typeField, "typeField"},           {m_posteField, "posteField"},
        {m_piedField, "piedField"},           {m_maillotField, "maillotField"},
        {m_categorieField, "categorieField"}, {m_tailleField, "tailleField"},
        {m_poidsField, "poidsField"},         {m_nationaliteField, "nationaliteField"}};
    for (const auto &[field, name] : names)
        field->setObjectName(QString::fromLatin1(name));
    for (ui::DropDown *field : {m_typeField, m_posteField})
        field->comboBox()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (ui::TextField *text : {m_piedField, m_maillotField, m_tailleField, m_poidsField, m_nationaliteField})
        text->setMaxLength(text_limits::otherText);
    const QList<std::pair<const char *, ui::InputDecorator *>> serverNames{
        {"type", m_typeField},           {"poste", m_posteField},
        {"pied_fort", m_piedField},      {"numero_de_maillot", m_maillotField},
        {"categorie", m_categorieField}, {"taille", m_tailleField},
        {"poids", m_poidsField},         {"nationalite", m_nationaliteField}};
    for (const auto &[name, field] : serverNames)
        m_serverFields.add(QString::fromLatin1(name), field);
    m_maillotField->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_tailleField->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_poidsField->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    const QList<std::pair<QWidget *, QWidget *>> pairs{{m_typeField, m_posteField},
                                                       {m_piedField, m_maillotField},
                                                       {m_categorieField, m_tailleField},
                                                       {m_poidsField, m_nationaliteField}};
    for (const auto &[first, second] : pairs) {
        auto *pair = new QBoxLayout(QBoxLayout::TopToBottom);
        pair->setSpacing(kFieldGap);
        pair->addWidget(first, 1);
        pair->addWidget(second, 1);
        formColumn->addLayout(pair);
        m_pairs.append(pair);
    }
    m_form->installEventFilter(this);
    column->addWidget(m_form);

    m_piedField->setText(position.piedFort.value_or(QString()));
    m_maillotField->setText(position.numeroDeMaillot.value_or(QString()));
    m_tailleField->setText(measureText(position.taille));
    m_poidsField->setText(measureText(position.poids));
    m_nationaliteField->setText(position.nationalite.value_or(QString()));
    buildChoices();
    connect(m_typeField, &ui::DropDown::currentIndexChanged, this, [this] {
        m_type = chosenEntry(m_typeField);
        buildChoices();
    });
    connect(m_posteField, &ui::DropDown::currentIndexChanged, this, [this] {
        m_poste = chosenEntry(m_posteField);
        buildChoices();
    });
    connect(m_categorieField, &ui::DropDown::currentIndexChanged, this, [this] {
        m_categorie = chosenEntry(m_categorieField);
        buildChoices();
    });

    column->addSpacing(AppSpacing::md);
    m_saveButton =
        new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Enregistrer les informations du joueur"), content);
    m_saveButton->setObjectName(QStringLiteral("savePosition"));
    m_saveButton->setIconName(QStringLiteral("save"));
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    // Enter in a text field saves too.
    for (ui::TextField *text : {m_piedField, m_maillotField, m_tailleField, m_poidsField, m_nationaliteField})
        connect(text, &ui::TextField::submitted, this, [this] { save(); });
    column->addWidget(m_saveButton);

    m_statisticsSlot = new QVBoxLayout;
    m_statisticsSlot->setContentsMargins(0, 0, 0, 0);
    m_statisticsSlot->setSpacing(0);
    column->addLayout(m_statisticsSlot);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SurfaceCard(content));

    for (ui::TextField *text : {m_piedField, m_maillotField, m_tailleField, m_poidsField, m_nationaliteField})
        m_changes.track([text] { return text->text(); });
    for (const std::optional<QString> *choice : {&m_type, &m_poste, &m_categorie})
        m_changes.track([choice] { return *choice ? QVariant(**choice) : QVariant(); });
    m_changes.markUnchanged();

    renderTeamRow();
    applyEditable();
    if (m_position.idEquipe) {
        m_team = m_container.listen(this, teamDetailProvider(*m_position.idEquipe),
                                    [this](const AsyncValue<Team> &team) { renderStatistics(team); });
        renderStatistics(m_team.read());
    }
}

void PositionCard::setPosition(const PlayerPosition &position)
{
    if (position == m_position)
        return;
    const bool sameTeamView = position.teamName == m_position.teamName && position.teamLogo == m_position.teamLogo &&
        position.idEquipe == m_position.idEquipe;
    m_position = position;
    if (!sameTeamView)
        renderTeamRow();
}

void PositionCard::setCanEdit(bool canEdit)
{
    if (canEdit == m_canEdit)
        return;
    m_canEdit = canEdit;
    applyEditable();
}

PositionForm PositionCard::form() const
{
    return PositionForm{m_type,
                        m_poste,
                        m_categorie,
                        m_piedField->text(),
                        m_maillotField->text(),
                        m_tailleField->text(),
                        m_poidsField->text(),
                        m_nationaliteField->text()};
}

QStringList PositionCard::postChoices(const std::optional<QString> &current)
{
    return withCurrent(football_constants::allPositions(), current);
}

QStringList PositionCard::typeChoices(const std::optional<QString> &current)
{
    QStringList types;
    for (const football_constants::PostGroup &group : football_constants::footballPositions())
        types.append(group.type);
    return withCurrent(types, current);
}

QStringList PositionCard::categoryChoices(const std::optional<QString> &current)
{
    return withCurrent(QStringList{kNoCategory} + football_constants::ageCategories(), current);
}

std::optional<double> PositionCard::parseMeasure(const QString &text)
{
    QString normalised = text;
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    const boost::json::value value(json::toJsonString(normalised));
    return lenient::asDouble(&value);
}

boost::json::object PositionCard::extraFields(const PositionForm &form)
{
    boost::json::object extra;
    extra["pied_fort"] = json::toJsonString(form.pied.trimmed());
    extra["numero_de_maillot"] = json::toJsonString(form.maillot.trimmed());
    extra["taille"] = json::toJsonValue(parseMeasure(form.taille));
    extra["poids"] = json::toJsonValue(parseMeasure(form.poids));
    extra["nationalite"] = json::toJsonString(form.nationalite.trimmed());
    return extra;
}

bool PositionCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form && event->type() == QEvent::Resize) {
        const bool sideBySide = m_form->width() >= kPairsSideBySideFrom;
        if (sideBySide != m_sideBySide) {
            m_sideBySide = sideBySide;
            for (QBoxLayout *pair : std::as_const(m_pairs))
                pair->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PositionCard::buildChoices()
{
    fillChoices(m_typeField, typeChoices(m_type), m_type);
    fillChoices(m_posteField, postChoices(m_poste), m_poste);
    fillChoices(m_categorieField, categoryChoices(m_categorie), m_categorie, kNoCategory);
}

void PositionCard::renderTeamRow()
{
    clearLayout(m_teamRowSlot);
    const qint64 teamId = m_position.idEquipe.value_or(0);
    m_teamRowSlot->addWidget(new TeamRow(
        m_position, m_imageLoader.get(), [this, teamId] { Navigation(m_container).open(teams_paths::team(teamId)); },
        this));
}

void PositionCard::renderStatistics(const AsyncValue<Team> &team)
{
    // Built again only when the figures changed: a reload of the same team keeps them.
    const std::optional<TeamStatistics> shown = team.hasValue() ? team.value().statistics : std::nullopt;
    if (shown == m_statistics)
        return;
    m_statistics = shown;
    clearLayout(m_statisticsSlot);
    if (!shown)
        return;
    const TeamStatistics &statistics = *shown;
    auto *section = new QWidget(this);
    section->setObjectName(QStringLiteral("teamStatistics"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CardDivider(16, section));
    column->addWidget(sectionHeading(QStringLiteral("Statistiques de l'équipe"), section));
    column->addSpacing(AppSpacing::grid);
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(AppSpacing::grid);
    tiles->addWidget(new StatTile(
                         QStringLiteral("Victoires"), QString::number(statistics.wins), QStringLiteral("emoji_events"),
                         [](const ui::ThemeData &t) { return t.status.success; }, std::nullopt, section),
                     1);
    tiles->addWidget(new StatTile(
                         QStringLiteral("Nuls"), QString::number(statistics.draws), QStringLiteral("drag_handle"),
                         [](const ui::ThemeData &t) { return t.status.warning; }, std::nullopt, section),
                     1);
    tiles->addWidget(new StatTile(
                         QStringLiteral("Défaites"), QString::number(statistics.defeats),
                         QStringLiteral("trending_down"), [](const ui::ThemeData &t) { return t.colorScheme.error; },
                         std::nullopt, section),
                     1);
    column->addLayout(tiles);
    m_statisticsSlot->addWidget(section);
}

void PositionCard::applyEditable()
{
    for (QWidget *field :
         std::initializer_list<QWidget *>{m_typeField, m_posteField, m_piedField, m_maillotField, m_categorieField,
                                          m_tailleField, m_poidsField, m_nationaliteField})
        field->setEnabled(m_canEdit);
    m_saveButton->setVisible(m_canEdit);
}

bool PositionCard::checkMeasures()
{
    bool readable = true;
    const std::pair<ui::TextField *, QString> measures[] = {{m_tailleField, kInvalidHeight},
                                                            {m_poidsField, kInvalidWeight}};
    for (const auto &[field, message] : measures) {
        const QString text = field->text().trimmed();
        const bool sendable = text.isEmpty() || parseMeasure(text).has_value();
        field->setErrorText(sendable ? QString() : message);
        if (!sendable && readable)
            field->lineEdit()->setFocus(Qt::OtherFocusReason);
        readable = readable && sendable;
    }
    return readable;
}

void PositionCard::showError(const QString &message)
{
    if (!message.isEmpty())
        ui::showSnack(this, message, true);
}

void PositionCard::save()
{
    if (!m_canEdit || m_save.isRunning() || !m_position.idEquipe)
        return;
    // The server's messages were about the texts sent then.
    m_serverFields.clear();
    if (!ui::checkLengths({m_piedField, m_maillotField, m_tailleField, m_poidsField, m_nationaliteField}) ||
        !checkMeasures())
        return;
    m_save.run(sendForm(&m_container, m_container.read(teamsRepositoryProvider), m_position, form()), [this] {
        m_changes.markUnchanged();
        ui::showSnack(this, kSavedMessage);
    });
}

// A busy button is disabled: the focus it had would go on to the next control, and the page
// would scroll to it. The card keeps it while the save runs, and gives it back.
void PositionCard::setSaving(bool saving)
{
    const bool focused = m_saveButton->hasFocus() || hasFocus();
    if (saving && focused)
        setFocus(Qt::OtherFocusReason);
    m_saveButton->setBusy(saving);
    if (!saving && focused)
        m_saveButton->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> PositionCard::sendForm(ProviderContainer *container, std::shared_ptr<TeamsRepository> repository,
                                     PlayerPosition position, PositionForm form)
{
    const qint64 teamId = position.idEquipe.value_or(0);
    co_await repository->addMember(teamId, position.idUtilisateur, form.categorie, form.poste.value_or(kDefaultPoste),
                                   form.type, extraFields(form));
    // The page and the team's members reload whether or not the card is still shown.
    container->invalidate(userDetailProvider(position.idUtilisateur));
    container->invalidate(teamMembersProvider(teamId));
}

} // namespace kelza
