#pragma once

#include "features/teams/data/models/team.h"
#include "features/teams/presentation/team_detail/team_page_support.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"
#include "shared/models/user_page.h"
#include "shared/models/user_query.h"

#include <QWidget>

#include <memory>

namespace kelza {

class PeopleFilters;
class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class BottomSheet;
class DropDown;
class Button;
template<typename Row>
class RecordList;
} // namespace ui

// What the owner chose to integrate a user with.
struct Integration
{
    QString type = QStringLiteral("Joueurs");
    QString poste = QStringLiteral("Attaquant");
    QString categorie = QStringLiteral("Senior");
};

// The content of the "Intégrer {name}" sheet: the post type, the post (the first post of
// a newly chosen type) and the category, and the button that confirms.
class IntegrationSheet : public QWidget
{
    Q_OBJECT

public:
    explicit IntegrationSheet(const QString &name, QWidget *parent = nullptr);

    Integration integration() const { return m_integration; }
    ui::DropDown *typeField() const { return m_type; }
    ui::DropDown *posteField() const { return m_poste; }
    ui::DropDown *categorieField() const { return m_categorie; }
    ui::Button *confirmButton() const { return m_confirm; }

Q_SIGNALS:
    void confirmed();

private:
    void fillPosts();

    Integration m_integration;
    ui::DropDown *m_type;
    ui::DropDown *m_poste;
    ui::DropDown *m_categorie;
    ui::Button *m_confirm;
};

// "Ajouter un membre" (the owner's): the platform's users page by page, without those
// already in the team, each with "Intégrer à mon équipe".
class TeamAddMemberTab : public ui::Page
{
    Q_OBJECT

public:
    TeamAddMemberTab(ProviderContainer &container, Team team, LocationOpener open = {}, QWidget *parent = nullptr);

    void setTeam(const Team &team);

    // The query of the page asked for last.
    UserQuery query() const;
    PeopleFilters *filters() const { return m_filters; }
    ui::RecordList<PlayerUser> *list() const { return m_list; }
    // The users of the page shown, members left out.
    QList<PlayerUser> shownUsers() const;
    // Opens the integration sheet for `user`.
    ui::BottomSheet *integrate(const PlayerUser &user);

private:
    UserQuery query(qint64 page) const;
    // Leaves out the members of the team as it is now.
    void leaveOutMembers();
    void setFilter(const std::function<void()> &change);
    QWidget *userCard(const PlayerUser &user);
    void add(const PlayerUser &user, const Integration &integration);

    Team m_team;
    LocationOpener m_open;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    QString m_search;
    std::optional<QString> m_genre;
    ProviderSubscription<AsyncValue<Team>> m_detail;
    PeopleFilters *m_filters;
    ui::RecordList<PlayerUser> *m_list;
    ui::ScreenAction m_addition;
};

} // namespace kelza
