#pragma once

#include "features/competitions/data/competition_extras_repository.h"
#include "features/competitions/data/models/competition_overview.h"
#include "platform/screen/page.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class DropDown;
class SearchField;
template<typename Row>
class RecordList;
} // namespace ui

// The page of "/competitions/:id/resources/:type": the teams ("equipes"), the venues
// ("terrains", also any other type) or the people ("utilisateurs") that may be linked to the
// competition, as the server lists them for a name search (applied when submitted) and, for
// people, a post and a gender; each with "Ajouter" or, once linked (tinted green), "Retirer".
// Loads may overlap: the rows of the answer that arrives last are shown. A link change sets
// its row from the server's answer and reloads the competition's overview, not this list.
class CompetitionResourcesScreen : public ui::Page
{
    Q_OBJECT

public:
    // The posts people are filtered by, in their order.
    static const QStringList &posts();

    CompetitionResourcesScreen(ProviderContainer &container, qint64 competitionId, const QString &type,
                               QWidget *parent = nullptr);

    // "Ajouter un participant", "Ajouter une équipe", or "Ajouter un stade" for any other type.
    static QString titleFor(const QString &type);

    qint64 competitionId() const { return m_competitionId; }
    const QString &resourceType() const { return m_type; }
    ui::RecordList<CompetitionResource> *list() const { return m_list; }
    ui::SearchField *searchField() const { return m_search; }
    // The post and gender choices; none but for people.
    ui::DropDown *postChoice() const { return m_post; }
    ui::DropDown *genderChoice() const { return m_gender; }

private:
    QWidget *filters();
    QWidget *resourceCard(const CompetitionResource &row);
    QWidget *trailingFor(const CompetitionResource &row);
    void load();
    void toggle(const CompetitionResource &row);
    // Shows the loading flag, the stored failure or the rows.
    void render();

    qint64 m_competitionId;
    QString m_type;
    std::shared_ptr<CompetitionExtrasRepository> m_repository;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    ui::SearchField *m_search = nullptr;
    ui::DropDown *m_post = nullptr;
    ui::DropDown *m_gender = nullptr;
    ui::RecordList<CompetitionResource> *m_list;
    ResourceFilter m_filter;
    std::optional<QList<CompetitionResource>> m_rows;
    std::optional<QString> m_failure;
    bool m_loading = true;
    std::optional<qint64> m_inFlight;
};

} // namespace kelza
