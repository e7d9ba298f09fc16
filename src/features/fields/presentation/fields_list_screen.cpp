#include "features/fields/presentation/fields_list_screen.h"

#include "core/constants/app_theme.h"
#include "features/auth/application/auth_providers.h"
#include "features/fields/application/fields_providers.h"
#include "features/fields/application/nearby_search.h"
#include "features/fields/data/fields_repository.h"
#include "features/fields/presentation/nearby_dialog.h"
#include "features/fields/presentation/widgets/field_card.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/record_list.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "shared/paths/fields_paths.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>

#include <cmath>

namespace kelza {

namespace {

constexpr int kFieldSkeletonCount = 5;
constexpr int kFieldSkeletonHeight = 260; // kit: allow the placeholder of a field card
constexpr int kStarSize = 20; // kit: allow the star of the default field
// From this width of the list the cards sit in two columns.
constexpr int kFieldTwoColumnsFrom = 900;
// The radius searched when the typed one is no number.
constexpr double kFallbackRadiusKm = 10; // kit: allow a distance in kilometres, not a layout size

// The platform's default field, asked once each time the page is opened.
const FutureProvider<std::optional<Field>> defaultFieldProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<std::optional<Field>> {
        const std::shared_ptr<FieldsRepository> repository = ref.watch(fieldsRepositoryProvider);
        co_return co_await repository->defaultField();
    }};

// Names compared code unit by code unit (upper case before lower case, accents last).
bool nameBefore(const Field &a, const Field &b)
{
    return a.nomTerrain < b.nomTerrain;
}

} // namespace

FieldsListScreen::FieldsListScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_opener(allowListedUrlOpener())
    , m_nearbyAction(ui::Button::icon(QStringLiteral("near_me"), QStringLiteral("Terrains à proximité")))
    , m_orderAction(ui::Button::icon(QStringLiteral("sort_by_alpha"), QStringLiteral("Tri croissant")))
    , m_addAction(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Ajouter un stade")))
    , m_list(new ui::RecordList<Field>([](const Field &field) { return field.id; }))
    , m_nearbySearch(this, {.showError = [this](const QString &message) {
                         if (!message.isEmpty())
                             ui::showSnack(this, message, true);
                     }})
{
    setTitle(QStringLiteral("Terrains"));
    m_nearbyAction->setObjectName(QStringLiteral("nearbyAction"));
    m_nearbyAction->setToolTip(QStringLiteral("Terrains à proximité"));
    connect(m_nearbyAction, &QPushButton::clicked, this, &FieldsListScreen::askNearby);
    addAction(m_nearbyAction);
    m_orderAction->setObjectName(QStringLiteral("orderAction"));
    m_orderAction->setToolTip(QStringLiteral("Tri croissant"));
    connect(m_orderAction, &QPushButton::clicked, this, &FieldsListScreen::flipOrder);
    addAction(m_orderAction);
    m_addAction->setObjectName(QStringLiteral("addField"));
    m_addAction->setIconName(QStringLiteral("add"));
    connect(m_addAction, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    addAction(m_addAction);

    m_list->setObjectName(QStringLiteral("fieldsList"));
    m_list->addHeader(searchCard(), AppSpacing::sm);
    m_list->addHeader(nearbyBar(), AppSpacing::sm);
    m_list->addHeader(defaultFieldCard(), AppSpacing::sm);
    m_list->setSkeleton(kFieldSkeletonCount, kFieldSkeletonHeight, AppSpacing::sm);
    m_list->setEmptyState(QStringLiteral("stadium"), QStringLiteral("Aucun terrain"),
                          QStringLiteral("Aucun terrain ne correspond à cette recherche."));
    m_list->showCards([this](const Field &field) { return fieldCard(field); },
                      [](int width) { return width >= kFieldTwoColumnsFrom ? 2 : 1; });
    m_list->setFilter([this](const Field &field) { return passes(field, m_filter); });
    // Nearby results keep the server's order (the sort is stable).
    m_list->setSort([this](const Field &a, const Field &b) {
        if (m_nearby)
            return false;
        return m_ascending ? nameBefore(a, b) : nameBefore(b, a);
    });
    m_list->setRefresh([this] { pull(); });
    m_list->followServerReturns(container);
    addSection(m_list);
    setRefresh([this] { pull(); });

    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { authChanged(); });
    m_default = container.listen(this, defaultFieldProvider,
                                 [this](const AsyncValue<std::optional<Field>> &) { renderHeader(); });
    m_fields = container.listen(this, fieldsListProvider, [this](const AsyncValue<QList<Field>> &) { render(); });
    authChanged();
    render();
}

void FieldsListScreen::setUrlOpener(UrlOpener opener)
{
    m_opener = allowListedUrlOpener(std::move(opener));
}

NearbyTexts FieldsListScreen::defaultNearbyTexts()
{
    return {QStringLiteral("5.3364"), QStringLiteral("-4.0267"), QStringLiteral("25")};
}

QString FieldsListScreen::nearbyLabel(double radiusKm)
{
    return QStringLiteral("À moins de ") + QString::number(std::round(radiusKm), 'f', 0) + QStringLiteral(" km");
}

bool FieldsListScreen::passes(const Field &field, const QString &filter)
{
    return filter.isEmpty() || field.nomTerrain.toLower().contains(filter) ||
        (field.lieu && field.lieu->toLower().contains(filter));
}

QWidget *FieldsListScreen::searchCard()
{
    m_search = new ui::SearchField({.hint = QStringLiteral("Rechercher ici")});
    m_search->setObjectName(QStringLiteral("fieldSearch"));
    connect(m_search, &ui::SearchField::searched, this, &FieldsListScreen::setSearchText);
    return new SurfaceCard(m_search);
}

QWidget *FieldsListScreen::nearbyBar()
{
    m_nearbyRow = new QWidget;
    m_nearbyRow->setObjectName(QStringLiteral("nearbyRow"));
    auto *row = new QHBoxLayout(m_nearbyRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    row->addStretch();
    auto *all = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Tous les terrains"));
    all->setObjectName(QStringLiteral("allFields"));
    connect(all, &QPushButton::clicked, this, &FieldsListScreen::leaveNearby);
    row->addWidget(all);
    m_nearbyRow->hide();
    return m_nearbyRow;
}

QWidget *FieldsListScreen::defaultFieldCard()
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    row->addWidget(
        new ui::GlyphIcon(QStringLiteral("star"), kStarSize,
                          [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.status.warning; }));
    m_defaultName = new ui::Label({}, [](const ui::ThemeData &t) {
        return t.textTheme.bodyLarge.withWeight(600).withColor(t.colorScheme.onSurface);
    });
    m_defaultName->setObjectName(QStringLiteral("defaultFieldName"));
    m_defaultName->setTextFormat(Qt::PlainText);
    m_defaultName->setWordWrap(true);
    row->addWidget(m_defaultName, 1);
    m_defaultCard = new SurfaceCard(content);
    m_defaultCard->setObjectName(QStringLiteral("defaultFieldCard"));
    m_defaultCard->hide();
    return m_defaultCard;
}

QWidget *FieldsListScreen::fieldCard(const Field &field)
{
    const AsyncValue<std::optional<Field>> fallback = m_default.read();
    const std::optional<Field> *known = fallback.valueOrNull();
    const bool isDefault = known && *known && (*known)->id == field.id;
    FieldCardActions actions{[this, field] { openInMaps(field); }, {}};
    if (mayEdit(field))
        actions.edit = [this, field] { openForm(field); };
    return new FieldCard(m_imageLoader.get(), field, isDefault, std::move(actions));
}

bool FieldsListScreen::mayEdit(const Field &field) const
{
    const AuthStatePtr auth = m_auth.read();
    return isAdministrator(auth) || isOwner(auth, field.idUtilisateur);
}

void FieldsListScreen::askNearby()
{
    if (m_nearbySearch.isRunning())
        return;
    ui::ScreenAction::detached(this, askThenSearch(this));
}

QCoro::Task<> FieldsListScreen::askThenSearch(QPointer<FieldsListScreen> self)
{
    QPointer<NearbyDialog> dialog = new NearbyDialog(self, defaultNearbyTexts());
    const int answer = co_await ui::openAndWait(dialog);
    if (!self || !dialog)
        co_return;
    const NearbyTexts texts = dialog->texts();
    dialog->deleteLater();
    if (answer == QDialog::Accepted)
        self->searchNearby(texts);
}

void FieldsListScreen::searchNearby(const NearbyTexts &texts)
{
    if (m_nearbySearch.isRunning())
        return;
    const std::optional<double> latitude = field::readTypedReal(texts.latitude);
    const std::optional<double> longitude = field::readTypedReal(texts.longitude);
    const double radius = field::readTypedReal(texts.radius).value_or(kFallbackRadiusKm);
    if (!latitude || !longitude) {
        ui::showSnack(this, invalidCoordinates, true);
        return;
    }
    const std::shared_ptr<FieldsRepository> repository = m_container.read(fieldsRepositoryProvider);
    m_nearbySearch.run(searchNearbyFields(repository, *latitude, *longitude, radius),
                       [this, radius](QList<Field> fields) { showNearby(std::move(fields), nearbyLabel(radius)); });
}

void FieldsListScreen::showNearby(QList<Field> fields, QString label)
{
    m_nearby = std::move(fields);
    m_nearbyLabel = std::move(label);
    delete m_nearbyBadge;
    m_nearbyBadge = new StatusBadge(
        m_nearbyLabel.value_or(QStringLiteral("À proximité")), [](const ui::ThemeData &t) { return t.status.info; },
        QStringLiteral("near_me"));
    m_nearbyBadge->setObjectName(QStringLiteral("nearbyBadge"));
    static_cast<QHBoxLayout *>(m_nearbyRow->layout())->insertWidget(0, m_nearbyBadge);
    render();
}

void FieldsListScreen::leaveNearby()
{
    m_nearby.reset();
    m_nearbyLabel.reset();
    render();
}

void FieldsListScreen::setSearchText(const QString &text)
{
    m_filter = text.toLower();
    m_list->refilter();
    renderHeader();
}

void FieldsListScreen::flipOrder()
{
    m_ascending = !m_ascending;
    const QString tip = m_ascending ? QStringLiteral("Tri croissant") : QStringLiteral("Tri décroissant");
    m_orderAction->setIconName(m_ascending ? QStringLiteral("sort_by_alpha") : QStringLiteral("arrow_downward"));
    m_orderAction->setToolTip(tip);
    m_orderAction->setAccessibleName(tip);
    m_list->refilter();
}

void FieldsListScreen::authChanged()
{
    const AuthStatePtr auth = m_auth.read();
    m_addAction->setVisible(isManager(auth));
    // The edit buttons follow the user: the cards are built again when who may edit changed.
    const std::pair editor(currentUserId(auth), isAdministrator(auth));
    if (editor == m_cardsEditor)
        return;
    m_cardsEditor = editor;
    m_list->rebuildCards();
}

void FieldsListScreen::render()
{
    if (m_nearby)
        m_list->setValue(AsyncValue<QList<Field>>::data(*m_nearby));
    else
        m_list->setValue(m_fields.read());
    renderHeader();
}

void FieldsListScreen::renderHeader()
{
    m_nearbyRow->setVisible(m_nearby.has_value());
    const AsyncValue<std::optional<Field>> known = m_default.read();
    const std::optional<Field> *defaultField = known.valueOrNull();
    const bool showDefault = defaultField && *defaultField && !m_nearby && m_filter.isEmpty();
    if (showDefault)
        m_defaultName->setText(QStringLiteral("Terrain par défaut : ") + (*defaultField)->nomTerrain);
    m_defaultCard->setVisible(showDefault);
    // The "Par défaut" badge follows the default field once it is known: the cards of the
    // former and of the new default are built again, no other.
    const std::optional<qint64> badged =
        defaultField && *defaultField ? std::optional((*defaultField)->id) : std::nullopt;
    if (defaultField && badged != m_badgedDefault) {
        QVector<qint64> touched;
        for (const std::optional<qint64> &id : {m_badgedDefault, badged})
            if (id)
                touched.append(*id);
        m_badgedDefault = badged;
        m_list->cards()->discard(touched);
    }
}

void FieldsListScreen::pull()
{
    m_nearby.reset();
    m_nearbyLabel.reset();
    m_container.invalidate(fieldsListProvider);
    render();
}

void FieldsListScreen::openInMaps(const Field &field)
{
    if (!m_opener(field.mapsUrl()))
        ui::showSnack(this, mapsFailure, true);
}

void FieldsListScreen::openForm(std::optional<Field> field)
{
    if (field)
        Navigation(m_container).open(fields_paths::create(), *field);
    else
        Navigation(m_container).open(fields_paths::create());
}

} // namespace kelza
