#pragma once

#include "features/teams/data/models/member_stats.h"
#include "features/teams/data/models/team_member.h"
#include "features/teams/presentation/team_detail/member_filters.h"
#include "features/teams/presentation/team_detail/team_page_support.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/screen_action.h"
#include "shared/models/skill.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelza {

class PeopleFilters;
class PlayersRepository;
class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class AsyncView;
class BottomSheet;
class Button;
class TextField;
} // namespace ui

// One member's row: identity, the value of the chosen skill over 100 with its bar and,
// for the owner, the field and button that record a new value.
class PerformanceRow : public QWidget
{
    Q_OBJECT

public:
    PerformanceRow(ProviderContainer &container, TeamMember member, qint64 teamId, std::optional<SelectedSkill> skill,
                   std::optional<Skill> evaluation, bool isOwner, media::NetworkImageLoader *imageLoader,
                   LocationOpener open, QWidget *parent = nullptr);

    // The current evaluation (after a reload of the statistics); the typed text stays.
    void setEvaluation(const std::optional<Skill> &evaluation);

    ui::TextField *valueField() const { return m_field; }
    ui::Button *saveButton() const { return m_save; }
    QLabel *valueLabel() const { return m_value; }
    QProgressBar *bar() const { return m_bar; }

    // "72,5" is 72.5; out of 0..100 or unreadable shows the range message and sends nothing.
    void save();

private:
    void showEvaluation();

    ProviderContainer &m_container;
    TeamMember m_member;
    qint64 m_teamId;
    std::optional<SelectedSkill> m_skill;
    std::optional<Skill> m_evaluation;
    QLabel *m_value = nullptr;
    ui::ProgressBar *m_bar = nullptr;
    ui::TextField *m_field = nullptr;
    ui::Button *m_save = nullptr;
    ui::ScreenAction m_action;
};

// The skills chooser: every skill of the taxonomy by type and group, as chips.
class SkillPicker : public QWidget
{
    Q_OBJECT

public:
    explicit SkillPicker(const std::optional<SelectedSkill> &selected, QWidget *parent = nullptr);

Q_SIGNALS:
    void chosen(const QString &category, const QString &name, const QString &type);
};

// "Performances": the members ranked by the chosen skill's value; the owner records
// new values.
class TeamPerformancesTab : public ui::Page
{
    Q_OBJECT

public:
    TeamPerformancesTab(ProviderContainer &container, qint64 teamId, bool isOwner, LocationOpener open = {},
                        QWidget *parent = nullptr);

    std::optional<SelectedSkill> selectedSkill() const { return m_skill; }
    void selectSkill(const std::optional<SelectedSkill> &skill);
    PeopleFilters *filters() const { return m_filters; }
    // The rows shown, in order.
    QList<PerformanceRow *> rows() const;
    ui::BottomSheet *pickSkill();

private:
    void renderSkillLine();
    void render();
    // Takes a row out of the list; it goes from the event loop.
    void dropRow(PerformanceRow *row);

    ProviderContainer &m_container;
    qint64 m_teamId;
    bool m_isOwner;
    LocationOpener m_open;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    MemberFilter m_filter;
    std::optional<SelectedSkill> m_skill;
    ProviderSubscription<AsyncValue<QList<TeamMember>>> m_members;
    ProviderSubscription<AsyncValue<MemberStatsBundle>> m_stats;
    PeopleFilters *m_filters;
    QVBoxLayout *m_skillLine;
    // The states of the members, and their rows.
    ui::AsyncView *m_view;
    QVBoxLayout *m_content;
    // Shown above the rows until a skill is chosen.
    QLabel *m_hint;
    // A row and the member it shows.
    struct ShownRow
    {
        QPointer<PerformanceRow> row;
        TeamMember member;
    };
    // Rows by user id and skill name: a row keeps its typed text while both stay and its
    // member does not change.
    QHash<QString, ShownRow> m_rows;
    // The rows in the order they are laid out.
    QList<QPointer<PerformanceRow>> m_order;
};

} // namespace kelza
