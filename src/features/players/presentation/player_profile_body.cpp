#include "features/players/presentation/player_profile_body.h"

#include "features/auth/application/auth_providers.h"
#include "features/players/application/players_providers.h"
#include "features/players/presentation/position_card.h"
#include "features/players/presentation/skill_radar.h"
#include "features/players/presentation/widgets/pending_part.h"
#include "features/players/presentation/widgets/skill_tile.h"
#include "features/teams/application/teams_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"
#include "shared/models/person_ref.h"
#include "shared/paths/messaging_paths.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/brand_gradient.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/follow_button.h"
#include "shared/widgets/info_row.h"
#include "shared/widgets/social_links.h"
#include "shared/widgets/status_badge.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelza {

namespace {

constexpr int kProfileCardGap = AppSpacing::md;
constexpr int kLeftShare = 5;
constexpr int kRightShare = 6;
constexpr int kProfileSkeletonItems = 4;
constexpr int kSkeletonItemHeight = 96; // kit: allow the height of the page's placeholders
constexpr int kProfileCardPlaceholder = 120; // kit: allow the height of a card's placeholder
constexpr int kUnknownGroupRank = 99;
constexpr int kHeroRadius = AppRadius::hero;
constexpr int kChipAlpha = 24;
constexpr int kHeroStatAlpha = 26;
constexpr int kTranslucentWhite = 140;

const QString kDot = QStringLiteral(" · ");

QString joinPresent(const QList<std::optional<QString>> &parts, const QString &separator)
{
    QStringList present;
    for (const std::optional<QString> &part : parts)
        if (part && !part->isEmpty())
            present.append(*part);
    return present.join(separator);
}

ui::TextStylePicker onProfileGradient(ui::TextStylePicker base)
{
    return [base](const ui::ThemeData &t) { return base(t).withColor(t.brand.onGradient); };
}

ui::Label *plainProfileText(const QString &text, QWidget *parent)
{
    auto *label = new ui::Label(
        text, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurface); }, parent);
    label->setWordWrap(true);
    return label;
}

// The hero's card: the brand gradient, rounded.
class HeroCard : public QWidget
{
public:
    explicit HeroCard(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("profileHero"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(brandGradient(QRectF(rect())));
        painter.drawRoundedRect(QRectF(rect()), kHeroRadius, kHeroRadius);
    }
};

// A headline figure of the hero: the number over its label on a faint white tile.
class HeroStat : public QWidget
{
public:
    HeroStat(qint64 value, const QString &label, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("heroStat"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(AppSpacing::sm, AppSpacing::grid, AppSpacing::sm, AppSpacing::grid);
        column->setSpacing(AppSpacing::hair);
        auto *number = new ui::Label(
            QString::number(value),
            onProfileGradient([](const ui::ThemeData &t) { return t.textTheme.headlineSmall.withWeight(800); }), this);
        number->setAlignment(Qt::AlignCenter);
        column->addWidget(number);
        auto *text =
            new ui::Label(label, onProfileGradient([](const ui::ThemeData &t) { return t.textTheme.bodySmall; }), this);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintRoundedFill(this, ui::withAlpha(ui::currentTheme().brand.onGradient, kHeroStatAlpha), AppRadius::md);
    }
};

// One match-event count: the event's glyph, its label and the count on its tinted box.
class EventChip : public QWidget
{
public:
    EventChip(const QString &label, qint64 count, QWidget *parent)
        : QWidget(parent)
        , m_color(football_constants::gameEventColor(label))
    {
        setObjectName(QStringLiteral("eventChip"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(AppSpacing::sm, AppSpacing::xs, AppSpacing::sm, AppSpacing::xs);
        row->setSpacing(AppSpacing::xs);
        const QColor color = m_color;
        row->addWidget(new ui::GlyphIcon(
            football_constants::gameEventIcon(label), 18,
            [color](const ui::ThemeData &, QIcon::Mode, QIcon::State) { return color; }, this));
        auto *name = new ui::Label(
            label, [](const ui::ThemeData &t) { return t.textTheme.labelLarge.withColor(t.colorScheme.onSurface); },
            this);
        name->setObjectName(QStringLiteral("eventLabel"));
        row->addWidget(name);
        auto *value = new ui::Label(
            QString::number(count),
            [](const ui::ThemeData &t) {
                return t.textTheme.titleMedium.withWeight(800).withColor(t.colorScheme.onSurface);
            },
            this);
        value->setObjectName(QStringLiteral("eventCount"));
        row->addWidget(value);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintRoundedFill(this, ui::withAlpha(m_color, kChipAlpha), AppRadius::tile);
    }

private:
    QColor m_color;
};

// One evaluation of the history: glyph, name, type and date, and the value.
QWidget *historyRow(const Skill &skill, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("historyRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, AppSpacing::chip, 0, AppSpacing::chip);
    layout->setSpacing(AppSpacing::sm);
    layout->addWidget(new ui::GlyphIcon(
        football_constants::skillIcon(skill.performance), 22,
        [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.colorScheme.primary; }, row));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *title = new ui::Label(
        skill.performance,
        [](const ui::ThemeData &t) {
            return t.textTheme.bodyMedium.withWeight(600).withColor(t.colorScheme.onSurface);
        },
        row);
    title->setObjectName(QStringLiteral("historyTitle"));
    title->setWordWrap(true);
    texts->addWidget(title);
    auto *subtitle = new ui::Label(
        joinPresent({skill.type, football_constants::formatDateFr(skill.createdAt)}, kDot),
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, row);
    subtitle->setObjectName(QStringLiteral("historySubtitle"));
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    auto *value = new ui::Label(
        QString::number(std::llround(skill.valeur)),
        [](const ui::ThemeData &t) {
            return t.textTheme.titleMedium.withWeight(800).withColor(t.colorScheme.onSurface);
        },
        row);
    value->setObjectName(QStringLiteral("historyValue"));
    layout->addWidget(value);
    return row;
}

void loadingOrError(QVBoxLayout *column, const std::exception_ptr &error, const QString &message)
{
    column->addWidget(pendingPart(error, kProfileCardPlaceholder, {}, [message] {
        auto *text = plainProfileText(message, nullptr);
        text->setObjectName(QStringLiteral("cardError"));
        return text;
    }));
}

} // namespace

PlayerProfileBody::PlayerProfileBody(ProviderContainer &container, qint64 userId, QList<QWidget *> extraCards,
                                     QList<QWidget *> heroActions, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_userId(userId)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_extraCards(std::move(extraCards))
    , m_heroActions(std::move(heroActions))
    , m_states(new ui::AsyncView)
{
    for (QWidget *widget : std::as_const(m_extraCards)) {
        widget->setParent(this);
        widget->hide();
    }
    for (QWidget *widget : std::as_const(m_heroActions)) {
        widget->setParent(this);
        widget->hide();
    }
    setMaxWidth(kMaxWidth);
    setRefresh([this] { refresh(); });
    // An edited position card asks before the page is left.
    askBeforeLeaving([this] {
        return std::any_of(m_positionCards.cbegin(), m_positionCards.cend(),
                           [](const PositionCard *card) { return card->isChanged(); });
    });
    scrollArea()->setObjectName(QStringLiteral("profilePage"));
    m_states->setStandardStates(kProfileSkeletonItems, kSkeletonItemHeight,
                                [this] { m_container.invalidate(userDetailProvider(m_userId)); });
    // The placeholder, the one view so far.
    m_states->currentView()->setObjectName(QStringLiteral("profileLoading"));
    addSection(m_states);

    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) {
        if (m_page) {
            const std::optional<PlayerUser> user =
                m_user.read().hasValue() ? std::optional(m_user.read().value()) : std::nullopt;
            if (user)
                renderHero(*user);
            updateEditable();
        }
    });
    m_stats = container.listen(this, userStatsProvider(userId), [this](const AsyncValue<UserStats> &) {
        if (!m_page)
            return;
        renderStats();
        if (m_user.read().hasValue())
            renderHero(m_user.read().value());
    });
    m_user =
        container.listen(this, userDetailProvider(userId), [this](const AsyncValue<PlayerUser> &) { renderUser(); });
    renderUser();
}

PlayerProfileBody::~PlayerProfileBody() = default;

QList<QPair<QString, qint64>> PlayerProfileBody::eventsByCount(QList<QPair<QString, qint64>> events)
{
    std::stable_sort(events.begin(), events.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return events;
}

QList<QPair<QString, QList<Skill>>> PlayerProfileBody::skillGroups(const QList<Skill> &skills, const QString &type)
{
    QStringList known;
    for (const football_constants::SkillType &skillType : football_constants::skillTaxonomy())
        if (skillType.type == type)
            for (const football_constants::SkillGroup &group : skillType.groups)
                known.append(group.label);
    QList<QPair<QString, QList<Skill>>> groups;
    for (const Skill &skill : skills) {
        const QString label = skill.categorie.value_or(QStringLiteral("Autres"));
        auto found = std::find_if(groups.begin(), groups.end(), [&label](const auto &g) { return g.first == label; });
        if (found == groups.end())
            groups.append({label, {skill}});
        else
            found->second.append(skill);
    }
    const auto rank = [&known](const QString &label) {
        const qsizetype index = known.indexOf(label);
        return index < 0 ? kUnknownGroupRank : int(index);
    };
    std::stable_sort(groups.begin(), groups.end(),
                     [&rank](const auto &a, const auto &b) { return rank(a.first) < rank(b.first); });
    return groups;
}

void PlayerProfileBody::refresh()
{
    m_refreshing = true;
    m_container.invalidate(userDetailProvider(m_userId));
    m_container.invalidate(userStatsProvider(m_userId));
    m_container.invalidate(userPerformancesProvider(m_userId));
}

int PlayerProfileBody::cardAreaWidth() const
{
    return m_cardArea ? m_cardArea->width() : 0;
}

// The card area's width as if the page had no vertical scroll bar. The bar comes and goes with
// the height an arrangement gives the cards: counted in, near the threshold it would make the
// two arrangements replace each other without end.
int PlayerProfileBody::widthForColumns() const
{
    return m_cardArea->width() + scrollArea()->maximumViewportSize().width() - scrollArea()->viewport()->width();
}

std::pair<QList<QWidget *>, QList<QWidget *>> PlayerProfileBody::columnLists() const
{
    QList<QWidget *> left{m_accountCard};
    if (m_positionCards.isEmpty())
        left.append(m_noTeamCard);
    else
        for (PositionCard *card : m_positionCards)
            left.append(card);
    QList<QWidget *> right{m_skillsCard, m_techniquesCard, m_physiquesCard, m_historyCard};
    right.append(m_extraCards);
    return {left, right};
}

QList<QWidget *> PlayerProfileBody::cardsInOrder() const
{
    if (!m_cardArea)
        return {};
    const auto [left, right] = columnLists();
    if (m_twoColumns)
        return left + right;
    return right.mid(0, 3) + left + right.mid(3);
}

QList<PositionCard *> PlayerProfileBody::positionCards() const
{
    return m_positionCards;
}

bool PlayerProfileBody::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cardArea && m_page && event->type() == QEvent::Resize) {
        const bool two = widthForColumns() >= kTwoColumnsFrom;
        if (two != m_twoColumns) {
            m_twoColumns = two;
            arrangeCards();
        }
    }
    return ui::Page::eventFilter(watched, event);
}

void PlayerProfileBody::renderUser()
{
    const AsyncValue<PlayerUser> user = m_user.read();
    if (user.hasValue()) {
        m_lastUserName = user.value().fullName();
        renderLoaded(user.value());
    } else if (user.hasError()) {
        m_states->showError(user.error());
    } else {
        m_states->showLoading();
    }
    if (m_refreshing && !user.isLoading()) {
        m_refreshing = false;
        Q_EMIT refreshFinished();
    }
    Q_EMIT userChanged();
}

void PlayerProfileBody::renderLoaded(const PlayerUser &user)
{
    if (!m_page) {
        m_heroSlot = new QWidget;
        auto *heroColumn = new QVBoxLayout(m_heroSlot);
        heroColumn->setContentsMargins(0, 0, 0, kProfileCardGap);
        m_cardArea = new QWidget;
        m_cardArea->setObjectName(QStringLiteral("profileCards"));
        m_cardArea->installEventFilter(this);
        m_accountCard = new ProfileCard(QStringLiteral("accountCard"), m_cardArea);
        m_noTeamCard = new ProfileCard(QStringLiteral("noTeamCard"), m_cardArea);
        m_noTeamCard->column()->addWidget(cardTitle(QStringLiteral("Informations du membre"), m_noTeamCard));
        m_noTeamCard->column()->addSpacing(AppSpacing::xs);
        m_noTeamCard->column()->addWidget(
            plainProfileText(QStringLiteral("Ce membre n'appartient à aucune équipe pour le moment."), m_noTeamCard));
        m_skillsCard = new ProfileCard(QStringLiteral("skillsCard"), m_cardArea);
        m_techniquesCard = new ProfileCard(QStringLiteral("techniquesCard"), m_cardArea);
        m_physiquesCard = new ProfileCard(QStringLiteral("physiquesCard"), m_cardArea);
        m_historyCard = new ProfileCard(QStringLiteral("historyCard"), m_cardArea);
        for (QWidget *card : std::as_const(m_extraCards))
            card->setParent(m_cardArea);
        m_page = new QWidget;
        m_page->setObjectName(QStringLiteral("profileContent"));
        auto *page = new QVBoxLayout(m_page);
        page->setContentsMargins(0, 0, 0, 0);
        page->setSpacing(0);
        page->addWidget(m_heroSlot);
        page->addWidget(m_cardArea);
        m_teams =
            m_container.listen(this, teamsListProvider, [this](const AsyncValue<QList<Team>> &) { updateEditable(); });
        m_performances = m_container.listen(this, userPerformancesProvider(m_userId),
                                            [this](const AsyncValue<QList<Skill>> &) { renderHistory(); });
        m_twoColumns = false;
        renderStats();
        renderHistory();
        m_states->setDataView(m_page);
    }
    m_states->showData();
    renderHero(user);
    renderAccount(user);
    renderPositions(user);
    arrangeCards();
}

void PlayerProfileBody::releaseHeroActions()
{
    for (QWidget *action : std::as_const(m_heroActions)) {
        action->hide();
        action->setParent(this);
    }
}

qint64 PlayerProfileBody::signedInId() const
{
    const AppUser *user = signedInUser(m_auth.read());
    return user ? user->id : -1;
}

void PlayerProfileBody::renderHero(const PlayerUser &user)
{
    const AsyncValue<UserStats> stats = m_stats.read();
    HeroFacts facts{user, signedInId(), stats.hasValue() ? std::optional(stats.value()) : std::nullopt};
    if (m_hero && facts == m_heroFacts)
        return;
    m_heroFacts = std::move(facts);
    releaseHeroActions();
    if (m_hero) {
        m_hero->hide();
        m_hero->deleteLater();
    }
    const bool own = signedInUser(m_auth.read()) && signedInId() == m_userId;
    auto *hero = new HeroCard(m_heroSlot);
    m_hero = hero;
    auto *column = new QVBoxLayout(hero);
    column->setContentsMargins(AppSpacing::lg, AppSpacing::lg, AppSpacing::lg, AppSpacing::lg);
    column->setSpacing(AppSpacing::form);

    auto *top = new QHBoxLayout;
    top->setSpacing(AppSpacing::md);
    top->addWidget(new AppAvatar(
                       m_imageLoader.get(), user.avatar, user.fullName(), AppAvatarSize::banner, false,
                       [](const ui::ThemeData &t) {
                           return ui::BorderSide{ui::withAlpha(t.brand.onGradient, kTranslucentWhite), 3};
                       },
                       hero),
                   0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::xxs);
    auto *name = new ui::Label(
        user.fullName(), onProfileGradient([](const ui::ThemeData &t) { return t.textTheme.headlineSmall; }), hero);
    name->setObjectName(QStringLiteral("heroName"));
    name->setWordWrap(true);
    texts->addWidget(name);
    const QString work = joinPresent({user.profession, user.ville}, kDot);
    if (!work.isEmpty()) {
        auto *line =
            new ui::Label(work, onProfileGradient([](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }), hero);
        line->setObjectName(QStringLiteral("heroWork"));
        line->setWordWrap(true);
        texts->addWidget(line);
    }
    if (user.email) {
        auto *email = new ui::Label(
            *user.email, onProfileGradient([](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }), hero);
        email->setObjectName(QStringLiteral("heroEmail"));
        texts->addWidget(email);
    }
    QList<StatusBadge *> badges;
    const auto white = [](const ui::ThemeData &t) { return t.brand.onGradient; };
    const std::optional<PlayerPosition> main = user.mainPosition();
    if (main && main->poste)
        badges.append(new StatusBadge(*main->poste, white, QStringLiteral("badge"), false, hero));
    if (const std::optional<int> age = user.age())
        badges.append(new StatusBadge(QString::number(*age) + QStringLiteral(" ans"), white, {}, false, hero));
    if (user.genre)
        badges.append(new StatusBadge(*user.genre, white, {}, false, hero));
    if (!badges.isEmpty()) {
        auto *chips = new QWidget(hero);
        chips->setObjectName(QStringLiteral("heroBadges"));
        auto *wrap = new ui::WrapLayout(AppSpacing::chip, AppSpacing::chip, chips);
        wrap->setContentsMargins(0, AppSpacing::xxs, 0, 0);
        for (StatusBadge *badge : std::as_const(badges))
            wrap->addWidget(badge);
        texts->addWidget(chips);
    }
    top->addLayout(texts, 1);
    column->addLayout(top);

    if (user.citation) {
        auto *quote =
            new ui::Label(QStringLiteral("« ") + *user.citation + QStringLiteral(" »"),
                          onProfileGradient([](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }), hero);
        QFont font = quote->font();
        font.setItalic(true);
        quote->setFont(font);
        quote->setObjectName(QStringLiteral("heroQuote"));
        quote->setWordWrap(true);
        column->addWidget(quote);
    }

    auto *actions = new QWidget(hero);
    actions->setObjectName(QStringLiteral("heroActions"));
    auto *actionsWrap = new ui::WrapLayout(AppSpacing::grid, AppSpacing::xs, actions);
    actionsWrap->setContentsMargins(0, 0, 0, 0);
    // The follow button and the messages button stand on one line, centred on it.
    actionsWrap->setCentresLines(true);
    if (!own) {
        actionsWrap->addWidget(new FollowButton(m_container, QStringLiteral("utilisateurs"), m_userId,
                                                QStringLiteral("M'abonner"), QStringLiteral("Me désabonner"), true,
                                                actions));
        auto *messages = new ui::Button(ui::Button::Kind::Tonal, QStringLiteral("Messages"), actions);
        messages->setObjectName(QStringLiteral("messagesButton"));
        messages->setIconName(QStringLiteral("chat_bubble_outline"));
        // The chat is headed with the person from the start, before any message names them.
        const PersonRef person{m_userId, user.nom, user.prenoms, user.avatar};
        connect(messages, &QPushButton::clicked, this, [this, person] {
            Navigation(m_container).open(messaging_paths::privateChat(person.id), std::any(person));
        });
        actionsWrap->addWidget(messages);
    }
    for (QWidget *action : std::as_const(m_heroActions)) {
        action->setParent(actions);
        actionsWrap->addWidget(action);
        action->show();
    }
    if (actionsWrap->count() > 0)
        column->addWidget(actions);
    else
        actions->hide();

    if (const std::optional<UserStats> &stats = m_heroFacts->stats) {
        auto *figures = new QWidget(hero);
        figures->setObjectName(QStringLiteral("heroStats"));
        auto *row = new QHBoxLayout(figures);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(AppSpacing::grid);
        row->addWidget(new HeroStat(stats->totalMatches, QStringLiteral("Matchs"), figures), 1);
        row->addWidget(new HeroStat(stats->totalGoals, QStringLiteral("Buts"), figures), 1);
        row->addWidget(new HeroStat(stats->teamsCount, QStringLiteral("Équipes"), figures), 1);
        column->addWidget(figures);
    }
    m_heroSlot->layout()->addWidget(hero);
    hero->show();
}

void PlayerProfileBody::renderAccount(const PlayerUser &user)
{
    if (user == m_accountUser)
        return;
    m_accountUser = user;
    QVBoxLayout *column = m_accountCard->clear();
    QWidget *card = m_accountCard->content();
    column->addWidget(cardTitle(QStringLiteral("Détails du compte"), card));
    column->addSpacing(AppSpacing::xs);
    std::optional<QString> birth;
    if (user.dateDeNaissance) {
        birth = football_constants::formatDateFr(user.dateDeNaissance);
        if (const std::optional<int> age = user.age())
            *birth += QStringLiteral(" (") + QString::number(*age) + QStringLiteral(" ans)");
    }
    const QList<std::tuple<QString, QString, std::optional<QString>>> rows{
        {QStringLiteral("work_outline"), QStringLiteral("Profession"), user.profession},
        {QStringLiteral("location_on"), QStringLiteral("Emplacement"), user.adresse},
        {QStringLiteral("person_outline"), QStringLiteral("Genre"), user.genre},
        {QStringLiteral("mail_outline"), QStringLiteral("E-mail"), user.email},
        {QStringLiteral("phone"), QStringLiteral("Téléphone"), user.telephone},
        {QStringLiteral("cake"), QStringLiteral("Naissance"), birth},
    };
    for (const auto &[icon, label, value] : rows)
        column->addWidget(new InfoRow(icon, label, value, nullptr, card));
    if (user.pays || user.ville)
        column->addWidget(new InfoRow(QStringLiteral("public"), QStringLiteral("Pays / ville"),
                                      joinPresent({user.pays, user.ville}, kDot), nullptr, card));
    if (user.memberSince)
        column->addWidget(new InfoRow(QStringLiteral("calendar_today"), QStringLiteral("Inscrit"),
                                      football_constants::formatDateFr(user.memberSince), nullptr, card));
    if (user.biographie)
        column->addWidget(
            new InfoRow(QStringLiteral("info_outline"), QStringLiteral("Biographie"), user.biographie, nullptr, card));
    if (user.hasSocials()) {
        column->addSpacing(AppSpacing::xs);
        column->addWidget(new SocialLinks(user, {}, card));
    }
}

void PlayerProfileBody::renderPositions(const PlayerUser &user)
{
    QList<PositionCard *> cards;
    for (const PlayerPosition &position : user.positions) {
        if (!position.idEquipe)
            continue;
        auto kept = std::find_if(m_positionCards.begin(), m_positionCards.end(),
                                 [&position](PositionCard *card) { return card->position().id == position.id; });
        if (kept != m_positionCards.end()) {
            (*kept)->setPosition(position);
            (*kept)->setCanEdit(canEdit(position));
            cards.append(*kept);
            m_positionCards.erase(kept);
        } else {
            auto *card = new PositionCard(m_container, position, canEdit(position), m_cardArea);
            card->setObjectName(QStringLiteral("pos-") + QString::number(position.id));
            cards.append(card);
        }
    }
    for (PositionCard *gone : std::as_const(m_positionCards)) {
        gone->hide();
        gone->deleteLater();
    }
    m_positionCards = cards;
}

void PlayerProfileBody::renderStats()
{
    const AsyncValue<UserStats> stats = m_stats.read();
    if (!m_shownStats.take(stats))
        return;

    // The radar is kept across reloads so that a change of data animates.
    if (m_radar)
        m_radar->setParent(nullptr);
    QVBoxLayout *skills = m_skillsCard->clear();
    skills->addWidget(cardTitle(QStringLiteral("Compétences du joueur"), m_skillsCard->content()));
    skills->addSpacing(AppSpacing::sm);
    if (stats.hasValue()) {
        if (m_radar) {
            m_radar->setParent(m_skillsCard->content());
            m_radar->setSkills(stats.value().skills);
            m_radar->show();
        } else {
            m_radar = new SkillRadar(stats.value().skills, SkillRadar::kDefaultSize, m_skillsCard->content());
        }
        skills->addWidget(m_radar);
        const QList<QPair<QString, qint64>> events = eventsByCount(stats.value().eventsByType);
        if (!events.isEmpty()) {
            skills->addWidget(new CardDivider(12, m_skillsCard->content()));
            auto *chips = new QWidget(m_skillsCard->content());
            chips->setObjectName(QStringLiteral("eventChips"));
            auto *wrap = new ui::WrapLayout(AppSpacing::xs, AppSpacing::xs, chips);
            wrap->setContentsMargins(0, 0, 0, 0);
            for (const auto &[label, count] : events)
                wrap->addWidget(new EventChip(label, count, chips));
            skills->addWidget(chips);
        }
    } else {
        delete m_radar;
        loadingOrError(skills, stats.error(), stats.errorMessage());
    }

    const QList<std::tuple<ProfileCard *, QString, QString>> byType{
        {m_techniquesCard, QStringLiteral("Techniques"), QStringLiteral("Compétences techniques")},
        {m_physiquesCard, QStringLiteral("Physiques"), QStringLiteral("Compétences physiques")}};
    for (const auto &[card, type, title] : byType) {
        QVBoxLayout *column = card->clear();
        QWidget *content = card->content();
        column->addWidget(cardTitle(title, content));
        column->addSpacing(AppSpacing::sm);
        if (!stats.hasValue()) {
            loadingOrError(column, stats.error(), stats.errorMessage());
            continue;
        }
        const QList<QPair<QString, QList<Skill>>> groups = skillGroups(stats.value().skillsOfType(type), type);
        if (groups.isEmpty()) {
            auto *none = plainProfileText(QStringLiteral("Aucune évaluation enregistrée."), content);
            none->setObjectName(QStringLiteral("noEvaluation"));
            column->addWidget(none);
            continue;
        }
        for (const auto &[label, skillsOfGroup] : groups) {
            auto *heading = new ui::Label(
                label,
                [](const ui::ThemeData &t) {
                    return t.textTheme.titleSmall.withWeight(700).withColor(t.colorScheme.primary);
                },
                content);
            heading->setObjectName(QStringLiteral("groupHeading"));
            column->addWidget(heading);
            column->addSpacing(AppSpacing::xs);
            column->addWidget(new SkillGrid(skillsOfGroup, content));
            column->addSpacing(AppSpacing::form);
        }
    }
}

void PlayerProfileBody::renderHistory()
{
    const AsyncValue<QList<Skill>> performances = m_performances.read();
    if (!m_shownHistory.take(performances))
        return;
    QVBoxLayout *column = m_historyCard->clear();
    QWidget *content = m_historyCard->content();
    column->addWidget(cardTitle(QStringLiteral("Historique des évaluations"), content));
    column->addSpacing(AppSpacing::xs);
    if (!performances.hasValue()) {
        loadingOrError(column, performances.error(), performances.errorMessage());
        return;
    }
    if (performances.value().isEmpty()) {
        auto *none = plainProfileText(QStringLiteral("Aucune évaluation."), content);
        none->setObjectName(QStringLiteral("noHistory"));
        column->addWidget(none);
        return;
    }
    for (const Skill &skill : performances.value().mid(0, kHistoryLength))
        column->addWidget(historyRow(skill, content));
}

bool PlayerProfileBody::canEdit(const PlayerPosition &position) const
{
    if (!signedInUser(m_auth.read()) || !position.idEquipe)
        return false;
    const AsyncValue<QList<Team>> teams = m_teams.read();
    if (!teams.hasValue())
        return false;
    const qint64 me = signedInId();
    return std::any_of(teams.value().begin(), teams.value().end(), [&position, me](const Team &team) {
        return team.id == *position.idEquipe && team.idUtilisateur == me;
    });
}

void PlayerProfileBody::updateEditable()
{
    for (PositionCard *card : std::as_const(m_positionCards))
        card->setCanEdit(canEdit(card->position()));
}

void PlayerProfileBody::arrangeCards()
{
    if (!m_cardArea)
        return;
    const auto [left, right] = columnLists();
    // The same cards in the same columns stay where they are: taking them out of their column
    // would hide them for a moment, and the page would lose its scroll position and the focus.
    const QList<QWidget *> order = cardsInOrder();
    if (m_cardArea->layout() && order == m_arrangedCards && m_twoColumns == m_arrangedInTwoColumns)
        return;
    m_arrangedCards = order;
    m_arrangedInTwoColumns = m_twoColumns;

    // Take the cards back before the old columns go.
    for (QWidget *card : left + right + QList<QWidget *>{m_noTeamCard})
        if (card->parentWidget() != m_cardArea)
            card->setParent(m_cardArea);
    m_noTeamCard->setVisible(m_positionCards.isEmpty());
    delete m_cardArea->layout();
    for (QWidget *old : m_cardArea->findChildren<QWidget *>(QStringLiteral("cardColumn"), Qt::FindDirectChildrenOnly))
        delete old;

    const auto columnOf = [this](const QList<QWidget *> &cards) {
        auto *column = new QWidget(m_cardArea);
        column->setObjectName(QStringLiteral("cardColumn"));
        column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(kProfileCardGap);
        for (QWidget *card : cards) {
            layout->addWidget(card);
            card->show();
        }
        layout->addStretch();
        return column;
    };
    auto *row = new QHBoxLayout(m_cardArea);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kProfileCardGap);
    if (m_twoColumns) {
        row->addWidget(columnOf(left), kLeftShare, Qt::AlignTop);
        row->addWidget(columnOf(right), kRightShare, Qt::AlignTop);
    } else {
        row->addWidget(columnOf(right.mid(0, 3) + left + right.mid(3)), 1);
    }
}

} // namespace kelza
