#pragma once

#include "features/teams/data/models/team.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/ui/change_tracker.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/server_field_errors.h"
#include "shared/models/player_position.h"

#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <boost/json/fwd.hpp>

#include <memory>
#include <optional>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kelza {

class ProviderContainer;
class TeamsRepository;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
class DropDown;
class TextField;
} // namespace ui

// What the membership form holds when it is saved.
struct PositionForm
{
    std::optional<QString> type;
    std::optional<QString> poste;
    std::optional<QString> categorie;
    QString pied;
    QString maillot;
    QString taille;
    QString poids;
    QString nationalite;
};

// One membership of a user in a team on their profile: the team (opening its page), the
// post, category and physical data, and the team's results. The owner of the team may
// correct the membership: it is sent whole with the team's add-member request, then the
// profile and the team's members are loaded again.
//
// The form is filled once, from the membership the card is built with: a reload of the
// page gives the card the new membership (its team row follows) and keeps what was typed.
class PositionCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPairsSideBySideFrom = 420;
    static inline const QString kNoCategory = QStringLiteral("—");
    static inline const QString kDefaultPoste = QStringLiteral("Joueur");
    static inline const QString kSavedMessage = QStringLiteral("Informations du joueur enregistrées.");
    static inline const QString kInvalidHeight = QStringLiteral("Taille invalide.");
    static inline const QString kInvalidWeight = QStringLiteral("Poids invalide.");

    // `position` must name a team.
    PositionCard(ProviderContainer &container, const PlayerPosition &position, bool canEdit, QWidget *parent = nullptr);

    const PlayerPosition &position() const { return m_position; }
    void setPosition(const PlayerPosition &position);
    bool canEdit() const { return m_canEdit; }
    void setCanEdit(bool canEdit);
    bool isSaving() const { return m_save.isRunning(); }
    // Whether the user changed the form since it was shown or last saved.
    bool isChanged() const { return m_changes.isChanged(); }
    PositionForm form() const;
    bool pairsSideBySide() const { return m_sideBySide; }

    // Every post in table order, then `current` when it is set and not among them.
    static QStringList postChoices(const std::optional<QString> &current);
    // The post types in table order, then `current` likewise.
    static QStringList typeChoices(const std::optional<QString> &current);
    // "—" (no category), the age categories, then `current` likewise.
    static QStringList categoryChoices(const std::optional<QString> &current);
    // A height or weight as typed: "," read as "."; none when it is no number.
    static std::optional<double> parseMeasure(const QString &text);
    // The fields sent besides the post, type and category, in order: "pied_fort",
    // "numero_de_maillot", "taille", "poids", "nationalite" (an empty measure as null).
    static boost::json::object extraFields(const PositionForm &form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildChoices();
    void renderTeamRow();
    void renderStatistics(const AsyncValue<Team> &team);
    void applyEditable();
    // Nothing is sent while a height or weight cannot be read (an empty one is sent as
    // null): its field says so and takes the focus. True when both can be sent.
    bool checkMeasures();
    void save();
    void setSaving(bool saving);
    // A refusal the fields do not show, in a snack.
    void showError(const QString &message);
    static QCoro::Task<> sendForm(ProviderContainer *container, std::shared_ptr<TeamsRepository> repository,
                                  PlayerPosition position, PositionForm form);

    ProviderContainer &m_container;
    PlayerPosition m_position;
    bool m_canEdit;
    bool m_sideBySide = false;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;

    std::optional<QString> m_type;
    std::optional<QString> m_poste;
    std::optional<QString> m_categorie;

    QVBoxLayout *m_teamRowSlot;
    QWidget *m_form;
    QList<QBoxLayout *> m_pairs;
    ui::DropDown *m_typeField;
    ui::DropDown *m_posteField;
    ui::DropDown *m_categorieField;
    ui::TextField *m_piedField;
    ui::TextField *m_maillotField;
    ui::TextField *m_tailleField;
    ui::TextField *m_poidsField;
    ui::TextField *m_nationaliteField;
    ui::Button *m_saveButton;
    QVBoxLayout *m_statisticsSlot;
    // The team's figures the statistics show (none: no statistics shown).
    std::optional<TeamStatistics> m_statistics;
    ProviderSubscription<AsyncValue<Team>> m_team;
    ui::ServerFieldErrors m_serverFields{this};
    ui::ChangeTracker m_changes;
    ui::ScreenAction m_save;
};

} // namespace kelza
