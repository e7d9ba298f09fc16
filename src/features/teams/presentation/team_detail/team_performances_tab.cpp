/*
 * Lists a team's members with their value for one chosen skill and lets the owner record new
 * values. The tab holds the skill and the filters; a change to these, to the members or to the
 * statistics leads to render(), which filters, ranks and matches the result against the rows
 * already there. Rows are kept by user and skill, so a reload updates them in place and leaves
 * typed text alone. A saved value is not written into its row directly: it comes back through the
 * invalidated statistics provider.
 */
#include "features/teams/presentation/team_detail/team_performances_tab.h"

#include "core/constants/app_theme.h"
#include "features/teams/application/team_people.h"
#include "features/teams/application/teams_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/async_view.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/wrap_layout.h"
#include "shared/paths/players_paths.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/people_filters.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <cmath>

namespace kelza {

namespace {

const QString kRangeMessage = QStringLiteral("La valeur doit être comprise entre 0 et 100.");
constexpr int kRowGap = AppSpacing::grid;
constexpr int kPerformanceSkeletonCount = 4;
constexpr int kPerformanceSkeletonHeight = 110; // kit: allow the placeholder of a member's row
// The bar counts in thousandths, so a value of 72.5 fills 725 steps instead of being cut to a
// whole percent.
constexpr int kBarSteps = 1000;
constexpr int kPerformanceBarHeight = 8; // kit: allow the thickness of a skill's bar

// A function of the theme rather than a fixed colour: the bar and the badge receive the function
// itself, while the labels call it with the theme they are given.
QColor skillGreen(const ui::ThemeData &theme)
{
    return theme.status.success;
}

// Empty parts leave no stray separator: "A", "" and "B" give "A | B". If nothing is left the
// result is empty, which callers use to leave the label out.
QString joined(const QStringList &parts)
{
    QStringList present;
    for (const QString &part : parts)
        if (!part.isEmpty())
            present.append(part);
    return present.join(QStringLiteral(" | "));
}

// Records the value, then has the team's statistics and the user's fetched again.
QCoro::Task<> recordValue(TeamPeople people, ProviderContainer *container, NewPerformance performance)
{
    // The id is copied first because the next line moves `performance` away. The parameters are
    // taken by value so that they live in the coroutine across the wait; the container is only
    // pointed to and must outlive it. If the recording throws, the invalidation is not reached.
    const qint64 teamId = performance.teamId;
    co_await people.recordPerformance(container, std::move(performance));
    container->invalidate(teamMemberStatsProvider(teamId));
}

// A scrolling sheet content as high as its minimum height.
class SheetScroll : public QScrollArea
{
public:
    // QScrollArea's own hint depends on its content and is capped. Putting the minimum height in
    // its place lets the setMinimumHeight() call in pickSkill() decide how tall the sheet's
    // content is.
    QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), minimumHeight()}; }
};

// User 12 gives "12-null" without a skill and "12-" followed by name, "/" and type with one. The
// skill is part of the key because a row's skill is fixed when the row is built, so another
// skill's name or type needs another row.
QString rowKey(qint64 userId, const std::optional<SelectedSkill> &skill)
{
    return QString::number(userId) + QStringLiteral("-") +
        (skill ? skill->name + QStringLiteral("/") + skill->type : QStringLiteral("null"));
}

} // namespace

// Builds the layout once, and the skill and the owner flag decide which parts exist. Without a
// skill there is no value, bar or editor; with a skill, a viewer who is not the owner gets the
// value and bar only. The other methods therefore test the widget pointers before using them.
PerformanceRow::PerformanceRow(ProviderContainer &container, TeamMember member, qint64 teamId,
                               std::optional<SelectedSkill> skill, std::optional<Skill> evaluation, bool isOwner,
                               media::NetworkImageLoader *imageLoader, LocationOpener open, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_member(std::move(member))
    , m_teamId(teamId)
    , m_skill(std::move(skill))
    , m_evaluation(std::move(evaluation))
    , m_action(this,
               {.setBusy =
                    [this](bool busy) {
                        if (m_save)
                            m_save->setBusy(busy);
                    },
                .showError = [this](const QString &error) { showErrorSnack(this, error); }})
{
    setObjectName(QStringLiteral("performanceRow"));
    setProperty("userId", m_member.user.id);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::grid);

    const QString name = m_member.fullName();
    auto *top = new QHBoxLayout;
    top->setSpacing(AppSpacing::form);
    top->addWidget(new AppAvatar(imageLoader, m_member.user.avatar, name, 60, false, {}, inner));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::hair);
    auto *nameLabel = new ui::Label(
        name, [](const ui::ThemeData &t) { return t.textTheme.titleMedium.withWeight(700); }, inner);
    nameLabel->setObjectName(QStringLiteral("memberName"));
    texts->addWidget(nameLabel);
    const QString post = m_member.position
        ? joined({m_member.position->poste.value_or(QString()), m_member.position->categorie.value_or(QString())})
        : QString();
    if (!post.isEmpty())
        texts->addWidget(new ui::Label(
            post, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }, inner));
    const std::optional<int> age = m_member.user.age();
    const QString ageLine = joined(
        {age ? QString::number(*age) + QStringLiteral(" ans") : QString(), m_member.user.genre.value_or(QString())});
    if (!ageLine.isEmpty())
        texts->addWidget(new ui::Label(
            ageLine, [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, inner));
    top->addLayout(texts, 1);
    if (m_skill) {
        auto *valueColumn = new QVBoxLayout;
        valueColumn->setSpacing(0);
        m_value = new ui::Label(
            QString(),
            [](const ui::ThemeData &t) { return t.textTheme.headlineSmall.withWeight(800).withColor(skillGreen(t)); },
            inner);
        m_value->setObjectName(QStringLiteral("skillValue"));
        m_value->setAlignment(Qt::AlignHCenter);
        valueColumn->addWidget(m_value);
        auto *outOf = new ui::Label(
            QStringLiteral("/100"), [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, inner);
        outOf->setAlignment(Qt::AlignHCenter);
        valueColumn->addWidget(outOf);
        top->addLayout(valueColumn);
    }
    column->addLayout(top);

    if (m_skill) {
        m_bar = new ui::ProgressBar(inner);
        m_bar->setObjectName(QStringLiteral("skillBar"));
        m_bar->setRange(0, kBarSteps);
        m_bar->setFixedHeight(kPerformanceBarHeight);
        m_bar->setBarColor(&skillGreen);
        column->addWidget(m_bar);
    }

    if (m_skill && isOwner) {
        auto *editor = new QHBoxLayout;
        editor->setSpacing(AppSpacing::grid);
        m_field = new ui::TextField(m_skill->name, inner);
        m_field->setObjectName(QStringLiteral("skillValueField"));
        m_field->lineEdit()->setPlaceholderText(QStringLiteral("0 - 100"));
        // The hint only suggests a keyboard to input methods and does not restrict the text;
        // save() does the checking.
        m_field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // The field is filled only here, with a whole number (72.6 becomes "73"). setEvaluation()
        // leaves it alone, so a reload does not overwrite what the owner is typing.
        m_field->setText(m_evaluation ? QString::number(std::round(m_evaluation->valeur), 'f', 0) : QString());
        editor->addWidget(m_field, 1);
        m_save = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Mettre à jour"), inner);
        m_save->setIconName(QStringLiteral("check"));
        m_save->setObjectName(QStringLiteral("saveSkillButton"));
        editor->addWidget(m_save, 0, Qt::AlignTop);
        column->addLayout(editor);
        // The button and the field's submission both lead to save(), which ignores a second
        // request while one is running.
        connect(m_save, &QPushButton::clicked, this, &PerformanceRow::save);
        connect(m_field, &ui::TextField::submitted, this, &PerformanceRow::save);
    }

    const qint64 userId = m_member.user.id;
    // The card's callback owns its opener and a copy of the id, as the constructor's parameters
    // are gone by the time of a click.
    auto *card = new SurfaceCard(inner, QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md),
                                 [open = std::move(open), userId] { open(players_paths::profile(userId)); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    // The value label and the bar are still blank at this point; the method that serves later
    // updates fills them the first time too.
    showEvaluation();
}

void PerformanceRow::setEvaluation(const std::optional<Skill> &evaluation)
{
    m_evaluation = evaluation;
    showEvaluation();
}

void PerformanceRow::showEvaluation()
{
    // Halves round up for the values from 0 to 100: 72.5 is shown as 73 and 72.4 as 72. A dash
    // marks a member without an evaluation, so that it is not mistaken for 0.
    if (m_value)
        m_value->setText(m_evaluation ? QString::number(std::floor(m_evaluation->valeur + 0.5), 'f', 0)
                                      : QStringLiteral("—"));
    if (m_bar) {
        // Without an evaluation the bar is hidden rather than left empty, since an empty bar means
        // a value of 0.
        m_bar->setVisible(m_evaluation.has_value());
        // The share is held between 0 and 1, so a stored value of 130 fills the bar to 1000 and
        // not beyond its range.
        const double share = m_evaluation ? std::clamp(m_evaluation->valeur / 100.0, 0.0, 1.0) : 0.0;
        m_bar->setValue(int(std::lround(share * kBarSteps)));
    }
}

void PerformanceRow::save()
{
    // The row may have no skill or no field, and both are used below. The running check is needed
    // here as well as on the button, because the field can submit on its own.
    if (!m_skill || !m_field || m_action.isRunning())
        return;
    const std::optional<double> value = parseSkillValue(m_field->text());
    // Text that yields no value stops here with a message; nothing is sent and the field keeps
    // what was typed.
    if (!value) {
        ui::showSnack(this, kRangeMessage, true);
        return;
    }
    NewPerformance performance;
    performance.userId = m_member.user.id;
    // The activity of the current evaluation is carried over to the new record; without an
    // evaluation the record has none.
    performance.activityId = m_evaluation ? m_evaluation->idActivite : std::nullopt;
    performance.teamId = m_teamId;
    performance.performance = m_skill->name;
    performance.valeur = *value;
    performance.categorie = m_skill->category;
    performance.type = m_skill->type;
    const QString done = m_skill->name + QStringLiteral(" mis à jour.");
    // The row does not change its own evaluation on success. recordValue() invalidates the
    // statistics, and the tab's render() then passes the new evaluation to setEvaluation(). The
    // message was composed beforehand and is captured by value.
    m_action.run(recordValue(m_container.read(teamPeopleProvider), &m_container, std::move(performance)),
                 [this, done] { ui::showSnack(this, done); });
}

// Walks the taxonomy by type, group and skill, making a heading, a label and a chip at each level.
// The picker only reports a choice through chosen(); closing the sheet and storing the skill are
// left to pickSkill().
SkillPicker::SkillPicker(const std::optional<SelectedSkill> &selected, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("skillPicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpacing::lg, AppSpacing::xxs, AppSpacing::lg, AppSpacing::lg);
    column->setSpacing(AppSpacing::grid);
    column->addWidget(new ui::Label(
        QStringLiteral("Liste des compétences"), [](const ui::ThemeData &t) { return t.textTheme.titleLarge; }, this));
    for (const football_constants::SkillType &type : football_constants::skillTaxonomy()) {
        auto *heading = new ui::Label(
            QStringLiteral("Compétences ") + type.type,
            [](const ui::ThemeData &t) { return t.textTheme.titleMedium.withWeight(700).withColor(skillGreen(t)); },
            this);
        column->addSpacing(AppSpacing::chip);
        column->addWidget(heading);
        for (const football_constants::SkillGroup &group : type.groups) {
            column->addWidget(new ui::Label(
                group.label, [](const ui::ThemeData &t) { return t.textTheme.labelLarge; }, this));
            auto *chips = new QWidget(this);
            auto *wrap = new ui::WrapLayout(AppSpacing::xs, AppSpacing::xs, chips);
            wrap->setContentsMargins(0, 0, 0, 0);
            for (const QString &name : group.skills) {
                auto *chip = new ui::Chip(name, ui::Chip::Variant::Choice, chips);
                chip->setObjectName(QStringLiteral("skillChip"));
                chip->setIconName(football_constants::skillIcon(name));
                chip->setCheckable(true);
                // Name, type and group must all match, so a skill name that occurred in two groups
                // would be marked only in the chosen one.
                chip->setChecked(selected && selected->name == name && selected->type == type.type &&
                                 selected->category == group.label);
                chip->setProperty("skillType", type.type);
                chip->setProperty("skillGroup", group.label);
                const QString category = group.label;
                const QString skillType = type.type;
                // The signal carries category, name and type in that order. pickSkill() packs and
                // unpacks them by position, so a change of order has to be made in both places.
                connect(chip, &QPushButton::clicked, this,
                        [this, category, name, skillType] { Q_EMIT chosen(category, name, skillType); });
                wrap->addWidget(chip);
            }
            column->addWidget(chips);
        }
    }
}

TeamPerformancesTab::TeamPerformancesTab(ProviderContainer &container, qint64 teamId, bool isOwner, LocationOpener open,
                                         QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_teamId(teamId)
    , m_isOwner(isOwner)
    , m_open(openerOr(std::move(open), container))
    , m_imageLoader(container.read(networkImageLoaderProvider))
{
    auto *skillLine = new QWidget;
    m_skillLine = new QVBoxLayout(skillLine);
    m_skillLine->setContentsMargins(0, 0, 0, 0);

    PeopleFiltersOptions options;
    options.showCategorie = true;
    // Each filter callback stores its part and renders at once. The other parts of m_filter stay,
    // so the search text, gender and category combine.
    options.onSearch = [this](const QString &text) {
        m_filter.query = text;
        render();
    };
    options.onGenre = [this](const std::optional<QString> &v) {
        m_filter.genre = v;
        render();
    };
    options.onCategorie = [this](const std::optional<QString> &v) {
        m_filter.categorie = v;
        render();
    };
    m_filters = new PeopleFilters(options, container.read(sleeperProvider));
    auto *filtersCard =
        new SurfaceCard(m_filters, QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md));

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("performancesContent"));
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(kRowGap);
    m_view = new ui::AsyncView;
    // The callback fetches only the members again, because render() shows the error state for them
    // alone. Missing statistics do not hide the list.
    m_view->setStandardStates(kPerformanceSkeletonCount, kPerformanceSkeletonHeight,
                              [this] { m_container.invalidate(teamMembersProvider(m_teamId)); });
    m_view->setEmptyState(QStringLiteral("person_off"), QStringLiteral("Aucun utilisateur trouvé"));
    m_hint = new ui::Label(
        QStringLiteral("Choisissez une compétence pour voir et mettre à jour les valeurs de vos joueurs."),
        [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
    m_hint->setObjectName(QStringLiteral("chooseSkillHint"));
    m_hint->setWordWrap(true);
    // The hint goes in first and render() never takes it out, so rows appended later stay below
    // it.
    m_content->addWidget(m_hint);
    m_view->setDataView(content);

    addSection(skillLine, AppSpacing::sm);
    addSection(filtersCard, AppSpacing::sm);
    addSection(m_view);
    setRefresh([this] {
        m_container.invalidate(teamMembersProvider(m_teamId));
        m_container.invalidate(teamMemberStatsProvider(m_teamId));
    });

    // The listeners ignore the value they are given, as render() reads both subscriptions itself.
    // Whichever source changes, the rows are worked out from the current state of the two.
    m_members = container.listen(this, teamMembersProvider(teamId),
                                 [this](const AsyncValue<QList<TeamMember>> &) { render(); });
    m_stats = container.listen(this, teamMemberStatsProvider(teamId),
                               [this](const AsyncValue<MemberStatsBundle> &) { render(); });
    // The skill line is built again only when the skill changes: rebuilt on every reload, it
    // would leave the page shorter for a moment and its scroll position clamped.
    renderSkillLine();
    // The first rendering has to follow both listen() calls, since it reads m_members and m_stats.
    render();
}

// An empty skill clears the choice: the badge disappears, the hint returns and the rows are shown
// without values.
void TeamPerformancesTab::selectSkill(const std::optional<SelectedSkill> &skill)
{
    m_skill = skill;
    renderSkillLine();
    render();
}

QList<PerformanceRow *> TeamPerformancesTab::rows() const
{
    QList<PerformanceRow *> shown;
    // The pointers are QPointers, which become null when a row is destroyed, so such entries are
    // skipped.
    for (const QPointer<PerformanceRow> &row : m_order)
        if (row)
            shown.append(row);
    return shown;
}

// Returns as soon as the sheet is open; the choice arrives later through the sheet's finished
// signal.
ui::BottomSheet *TeamPerformancesTab::pickSkill()
{
    auto *picker = new SkillPicker(m_skill);
    auto *scroll = new SheetScroll;
    scroll->setObjectName(QStringLiteral("skillSheet"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    picker->setAutoFillBackground(false);
    scroll->setWidget(picker);
    // The multiplication comes first on purpose: a window 900 high gives 7200 / 10 = 720, whereas
    // 8 / 10 alone would be 0 in whole numbers.
    scroll->setMinimumHeight(window()->height() * 8 / 10); // kit: allow eight tenths of the window
    ui::BottomSheet *sheet = ui::BottomSheet::open(this, scroll);
    connect(picker, &SkillPicker::chosen, sheet,
            [sheet](const QString &category, const QString &name, const QString &type) {
                sheet->done(QVariantList{category, name, type});
            });
    // Only a result of three values is a choice. An invalid QVariant turns into an empty list, so
    // a sheet that ends without a choice leaves the current skill as it was.
    connect(sheet, &ui::BottomSheet::finished, this, [this](const QVariant &result) {
        const QVariantList values = result.toList();
        if (values.size() == 3)
            selectSkill(SelectedSkill{values.at(0).toString(), values.at(1).toString(), values.at(2).toString()});
    });
    return sheet;
}

void TeamPerformancesTab::renderSkillLine()
{
    clearLayout(m_skillLine);
    auto *lineBox = new QWidget;
    auto *line = new QHBoxLayout(lineBox);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(AppSpacing::sm);
    auto *pick = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Afficher les compétences"));
    pick->setIconName(QStringLiteral("checklist"));
    pick->setObjectName(QStringLiteral("pickSkillButton"));
    connect(pick, &QPushButton::clicked, this, [this] { pickSkill(); });
    line->addWidget(pick);
    if (m_skill) {
        auto *badge = new StatusBadge(m_skill->name + QStringLiteral(" · ") + m_skill->type, &skillGreen,
                                      football_constants::skillIcon(m_skill->name));
        badge->setObjectName(QStringLiteral("skillBadge"));
        line->addWidget(badge, 0, Qt::AlignVCenter);
    }
    line->addStretch(1);
    m_skillLine->addWidget(lineBox);
}

// Works in three steps: choose the view's state and the wanted rows, drop rows no longer wanted,
// then lay the rows out again if their order changed. When the members have no value, `wanted`
// stays empty and the existing rows are dropped.
void TeamPerformancesTab::render()
{
    const AsyncValue<QList<TeamMember>> members = m_members.read();
    QSet<QString> wanted;
    QList<QPointer<PerformanceRow>> order;
    // A value is looked for before an error, so members that are still held during a reload or
    // after a failure stay on screen.
    if (members.hasValue()) {
        const AsyncValue<MemberStatsBundle> statsValue = m_stats.read();
        // Statistics not yet there count as empty, so the members can be listed before their
        // values arrive.
        const MemberStatsBundle stats = statsValue.hasValue() ? statsValue.value() : MemberStatsBundle::empty;
        QList<TeamMember> list = filterMembers(members.value(), m_filter);
        // Ranking needs a skill; without one the members keep the order that filterMembers()
        // returns.
        if (m_skill)
            list = rankedBySkill(list, stats, *m_skill);
        if (list.isEmpty())
            m_view->showEmpty();
        else
            m_view->showData();
        m_hint->setVisible(!m_skill);
        for (const TeamMember &member : std::as_const(list)) {
            const std::optional<Skill> evaluation =
                m_skill ? evaluationOf(stats, member, *m_skill) : std::optional<Skill>();
            const QString key = rowKey(member.user.id, m_skill);
            wanted.insert(key);
            // The lookup adds an empty entry for a new key, and its null row leads to a new one
            // being built. The reference stays usable because nothing else is inserted before the
            // loop moves on.
            ShownRow &shown = m_rows[key];
            // A row is built again only when its member changed; a new evaluation goes into it.
            if (shown.row && shown.member == member) {
                shown.row->setEvaluation(evaluation);
            } else {
                // For a new key the row is null and dropRow() does nothing. For a changed member
                // the old row leaves the layout before its replacement takes over the entry.
                dropRow(shown.row);
                shown = {new PerformanceRow(m_container, member, m_teamId, m_skill, evaluation, m_isOwner,
                                            m_imageLoader.get(), m_open),
                         member};
            }
            // Kept rows and new ones are gathered alike in display order, for the comparison with
            // m_order below.
            order.append(shown.row);
        }
    } else if (members.hasError()) {
        m_view->showError(members.error());
    } else {
        m_view->showLoading();
    }
    // erase() returns the following entry, so the iterator is advanced only when nothing was
    // erased; advancing it after an erase would skip an entry.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!wanted.contains(it.key())) {
            dropRow(it->row);
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    // The rows move only when their order changed.
    if (order == m_order)
        return;
    // A row dropped above can still be listed in m_order, as its deletion is pending. Taking it
    // out of the layout a second time has no effect.
    for (const QPointer<PerformanceRow> &row : std::as_const(m_order))
        if (row)
            m_content->removeWidget(row);
    for (const QPointer<PerformanceRow> &row : std::as_const(order)) {
        // Appending in sequence gives the new order, since the rows of the old one were taken out
        // first. A new row is made without a parent: addWidget() gives it one, and show() makes it
        // visible without waiting for the layout.
        m_content->addWidget(row);
        row->show();
    }
    m_order = order;
}

// Deletion waits for the event loop, so a call of the row that is still on the stack can finish.
// Until then the row is hidden and out of the layout, so it takes no space beside its replacement.
void TeamPerformancesTab::dropRow(PerformanceRow *row)
{
    if (!row)
        return;
    m_content->removeWidget(row);
    row->hide();
    row->deleteLater();
}

} // namespace kelza
