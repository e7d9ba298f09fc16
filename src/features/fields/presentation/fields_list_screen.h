#pragma once

#include "features/auth/application/auth_state.h"
#include "features/fields/data/models/field.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/search_field.h"
#include "shared/widgets/url_opener.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace kelza {

class ProviderContainer;
class StatusBadge;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
class Label;
template<typename Row>
class RecordList;
} // namespace ui

// The fields typed into the nearby search dialog.
struct NearbyTexts
{
    QString latitude;
    QString longitude;
    QString radius;
};

// The page of "/fields": the cached fields as cards, filtered by a text on the name or the
// place and in the order of their names (either way), the platform's default field, a search
// of the fields near a point (the server's answer, in its order, until the user leaves it),
// and a link opening a field in a web maps search. Managers add fields; the owner of a field
// or an administrator edits it.
class FieldsListScreen : public ui::Page
{
    Q_OBJECT

public:
    static inline const QString mapsFailure = QStringLiteral("Impossible d'ouvrir Maps.");
    static inline const QString invalidCoordinates = QStringLiteral("Coordonnées invalides.");

    explicit FieldsListScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // Replaces the desktop's URL handler (tests); kept behind the allow-list.
    void setUrlOpener(UrlOpener opener);

    // Searches the fields near the typed point (what the dialog's "Rechercher" does).
    void searchNearby(const NearbyTexts &texts);
    // Back to every cached field.
    void leaveNearby();
    bool isNearby() const { return m_nearby.has_value(); }
    // The default field's card, the nearby row and its badge.
    QWidget *defaultCard() const { return m_defaultCard; }
    QWidget *nearbyRow() const { return m_nearbyRow; }
    StatusBadge *nearbyBadge() const { return m_nearbyBadge; }

    ui::RecordList<Field> *list() const { return m_list; }
    ui::SearchField *searchField() const { return m_search; }
    ui::Button *clearSearchButton() const { return m_search->clearButton(); }
    ui::Button *nearbyButton() const { return m_nearbyAction; }
    ui::Button *orderButton() const { return m_orderAction; }
    ui::Button *addButton() const { return m_addAction; }

    // The dialog's texts at every opening.
    static NearbyTexts defaultNearbyTexts();
    // "À moins de " and the radius rounded to a whole number, then " km".
    static QString nearbyLabel(double radiusKm);
    // Whether `filter` (already trimmed and in lower case) is in the field's name or place.
    static bool passes(const Field &field, const QString &filter);

private:
    QWidget *searchCard();
    QWidget *nearbyBar();
    QWidget *defaultFieldCard();
    QWidget *fieldCard(const Field &field);
    void askNearby();
    static QCoro::Task<> askThenSearch(QPointer<FieldsListScreen> self);
    void showNearby(QList<Field> fields, QString label);
    void setSearchText(const QString &text);
    void flipOrder();
    void authChanged();
    void render();
    void renderHeader();
    void pull();
    void openInMaps(const Field &field);
    void openForm(std::optional<Field> field);
    bool mayEdit(const Field &field) const;

    ProviderContainer &m_container;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    UrlOpener m_opener;
    QString m_filter;
    bool m_ascending = true;
    std::optional<QList<Field>> m_nearby;
    std::optional<QString> m_nearbyLabel;
    // The default field whose card shows the "Par défaut" badge, none before it is known.
    std::optional<qint64> m_badgedDefault;
    // The user the cards were built for, and whether they administer.
    std::optional<std::pair<qint64, bool>> m_cardsEditor;
    ProviderSubscription<AuthStatePtr> m_auth;
    ProviderSubscription<AsyncValue<QList<Field>>> m_fields;
    ProviderSubscription<AsyncValue<std::optional<Field>>> m_default;
    ui::Button *m_nearbyAction;
    ui::Button *m_orderAction;
    ui::Button *m_addAction;
    ui::SearchField *m_search = nullptr;
    QWidget *m_nearbyRow = nullptr;
    StatusBadge *m_nearbyBadge = nullptr;
    QWidget *m_defaultCard = nullptr;
    ui::Label *m_defaultName = nullptr;
    ui::RecordList<Field> *m_list;
    ui::ScreenAction m_nearbySearch;
};

} // namespace kelza
