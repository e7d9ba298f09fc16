#include "features/messaging/presentation/group_detail_screen.h"

#include "core/constants/app_theme.h"
#include "features/auth/application/auth_providers.h"
#include "features/messaging/application/contact_rows.h"
#include "features/messaging/application/group_rights.h"
#include "features/messaging/application/messaging_providers.h"
#include "features/messaging/data/conversations_repository.h"
#include "features/messaging/presentation/widgets/group_members_card.h"
#include "features/messaging/presentation/widgets/user_picker_sheet.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/record_list.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/two_panes.h"
#include "shared/paths/messaging_paths.h"
#include "shared/utils/social_utils.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/pill_text.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kDetailSkeletonCount = 3;
constexpr int kDetailSkeletonHeight = 160; // kit: allow the height of a group's card
constexpr int kGroupCoverHeight = 170; // kit: allow the cover of a group's card
constexpr int kHeaderCardWidth = 380; // kit: allow the header card's column
constexpr int kGroupButtonHeight = 46; // kit: allow the group's buttons are this tall
constexpr qsizetype kHeaderAvatars = 5;

// Opens the group's form, then reloads once it closes while the page is there.
QCoro::Task<> editThenReload(QPointer<GroupDetailScreen> screen, ProviderContainer *container, Conversation group,
                             std::function<void()> reload)
{
    co_await Navigation(*container).push(messaging_paths::editGroup(group.id), std::any(group));
    if (screen)
        reload();
}

ui::Label *textLine(const QString &text, ui::TextStylePicker style, const QString &name)
{
    auto *label = new ui::Label(text, std::move(style));
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

ui::Button *groupWideButton(ui::Button::Kind kind, const QString &text, const QString &icon, const QString &name)
{
    auto *button = new ui::Button(kind, text);
    button->setIconName(icon);
    button->setObjectName(name);
    button->setFixedHeight(kGroupButtonHeight);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// The blue of the group's messages button: the theme's blue, deepened as far as white text
// on it needs to read.
ui::ButtonColors messagesButtonColors()
{
    return {.background =
                [](const ui::ThemeData &t) { return ui::readableOn(t.status.info, t.brand.onGradient, t.status.ink); },
            .foreground = [](const ui::ThemeData &t) { return t.brand.onGradient; }};
}

} // namespace

GroupDetailScreen::GroupDetailScreen(ProviderContainer &container, qint64 conversationId, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_id(conversationId)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_repository(container.read(conversationsRepositoryProvider))
    , m_body(new ui::AsyncView)
    , m_change(this,
               {.showError =
                    [this](const QString &error) {
                        if (!error.isEmpty())
                            ui::showSnack(this, error, true);
                    },
                .showUnexpected = true})
{
    setTitle(QStringLiteral("Groupe de discussion"));
    setRefresh([this] { reload(); });
    m_body->setObjectName(QStringLiteral("groupDetail"));
    m_body->setStandardStates(kDetailSkeletonCount, kDetailSkeletonHeight, [this] { reload(); });
    addSection(m_body);
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(m_group.read()); });
    m_group = container.listen(this, conversationDetailProvider(m_id),
                               [this](const AsyncValue<Conversation> &group) { render(group); });
    render(m_group.read());
}

void GroupDetailScreen::reload()
{
    m_container.invalidate(conversationDetailProvider(m_id));
    m_container.invalidate(myConversationsProvider);
    m_container.invalidate(groupDirectoryProvider);
}

qint64 GroupDetailScreen::currentUserId() const
{
    const AppUser *user = signedInUser(m_auth.read());
    return user ? user->id : -1;
}

void GroupDetailScreen::render(const AsyncValue<Conversation> &group)
{
    m_body->showValue(
        group, [this](const Conversation &value) { showGroup(value); }, [](const Conversation &) { return false; });
}

void GroupDetailScreen::showGroup(const Conversation &group)
{
    if (!m_members)
        buildContent();
    m_shown = group;
    const group_rights::Viewer viewer = group_rights::viewerOf(group, currentUserId());
    // Each part is built again only when what it shows changed.
    if (GroupHeaderFacts facts = GroupHeaderFacts::of(group); facts != m_headerFacts) {
        replacePart(m_headerLayout, m_headerPart, headerPart(facts));
        m_headerFacts = std::move(facts);
    }
    if (const GroupActionFacts facts{viewer.owner, viewer.member}; facts != m_actionFacts) {
        replacePart(m_headerLayout, m_actions, actionsOf(facts));
        m_actionFacts = facts;
    }
    QList<GroupMemberLine> lines;
    for (const ConversationMember &member : group_rights::shownMembers(group))
        lines.append({member, member.id == group.idUtilisateur, group_rights::memberLabel(group, member),
                      group_rights::mayNameAdministrator(viewer, group, member),
                      group_rights::mayManage(viewer, group, member)});
    m_members->setMembers(lines, viewer.manager);
}

GroupDetailScreen::GroupHeaderFacts GroupDetailScreen::GroupHeaderFacts::of(const Conversation &group)
{
    GroupHeaderFacts facts{.photo = group.photo,
                           .title = contact_rows::groupTitle(group),
                           .type = group_rights::typeLabel(group),
                           .isPublic = group.isPublic(),
                           .description = group.description.value_or(QString()),
                           .created = group.createdAt.value_or(QString()),
                           .owner = group.owner ? group.owner->fullName() : std::optional<QString>()};
    const QList<ConversationMember> members = group_rights::shownMembers(group);
    facts.memberCount = members.size();
    for (qsizetype i = 0; i < members.size() && i < kHeaderAvatars; ++i)
        facts.faces.append({members.at(i).avatar, members.at(i).fullName()});
    return facts;
}

void GroupDetailScreen::buildContent()
{
    auto *header = new QWidget;
    m_headerLayout = new QVBoxLayout(header);
    m_headerLayout->setContentsMargins(0, 0, 0, 0);
    m_headerLayout->setSpacing(0);
    // The places of the facts and the actions, filled with the group; the card's extra height
    // beside taller members goes under them.
    m_headerPart = new QWidget;
    m_actions = new QWidget;
    m_headerLayout->addWidget(m_headerPart);
    m_headerLayout->addWidget(m_actions);
    m_headerLayout->addStretch(1);
    auto *card = new SurfaceCard(header, QMargins());
    card->setObjectName(QStringLiteral("groupHeader"));
    m_members = new GroupMembersCard(m_imageLoader);
    connect(m_members, &GroupMembersCard::addRequested, this, &GroupDetailScreen::addParticipant);
    connect(m_members, &GroupMembersCard::nameAdministratorRequested, this, [this](qint64 id, const QString &name) {
        if (!m_change.isRunning())
            change(m_repository->setMemberStatus(m_id, id, 2), name + QStringLiteral(" est administrateur"));
    });
    connect(m_members, &GroupMembersCard::removeRequested, this, [this](qint64 id, const QString &name) {
        if (!m_change.isRunning())
            change(m_repository->setMemberStatus(m_id, id, 0), name + QStringLiteral(" a été retiré"));
    });
    m_body->setDataView(
        new ui::TwoPanes(card, m_members, {.primaryWidth = kHeaderCardWidth, .spacing = AppSpacing::md}));
}

QWidget *GroupDetailScreen::headerPart(const GroupHeaderFacts &facts)
{
    auto *part = new QWidget;
    part->setObjectName(QStringLiteral("groupFacts"));
    auto *outer = new QVBoxLayout(part);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new AppCover(m_imageLoader.get(), facts.photo, kGroupCoverHeight, nullptr,
                                  CornerRadii{AppRadius::lg, AppRadius::lg, 0, 0}));
    auto *column = new QVBoxLayout;
    column->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, 0);
    column->setSpacing(AppSpacing::sm);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(AppSpacing::xs);
    titleRow->addWidget(
        textLine(
            facts.title, [](const ui::ThemeData &t) { return t.textTheme.titleLarge; }, QStringLiteral("groupSubject")),
        1);
    if (!facts.type.isEmpty()) {
        auto *badge = new StatusBadge(
            facts.type, ui::ColorRole::status(facts.isPublic ? &ui::StatusColors::success : &ui::StatusColors::warning),
            facts.isPublic ? QStringLiteral("public") : QStringLiteral("lock"));
        badge->setObjectName(QStringLiteral("groupType"));
        titleRow->addWidget(badge, 0, Qt::AlignTop);
    }
    column->addLayout(titleRow);
    column->addWidget(avatarsRow(facts));
    if (!facts.description.isEmpty()) {
        column->addWidget(textLine(
            facts.description, [](const ui::ThemeData &t) { return t.textTheme.bodyLarge; },
            QStringLiteral("groupDescription")));
    }
    QString created = QStringLiteral("Créé ") + social_utils::timeAgo(facts.created);
    if (facts.owner)
        created += QStringLiteral(" par ") + *facts.owner;
    column->addWidget(textLine(
        created, [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); },
        QStringLiteral("groupCreated")));
    outer->addLayout(column);
    return part;
}

QWidget *GroupDetailScreen::avatarsRow(const GroupHeaderFacts &facts)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("groupAvatars"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xxs);
    for (const auto &[picture, name] : facts.faces) {
        auto *avatar = new AppAvatar(m_imageLoader.get(), picture, name, AppAvatarSize::md);
        avatar->setObjectName(QStringLiteral("groupAvatar"));
        layout->addWidget(avatar);
    }
    if (facts.memberCount > kHeaderAvatars) {
        auto *more = new PillText(
            QStringLiteral("+%1").arg(facts.memberCount - kHeaderAvatars),
            ui::ColorRole([](const ui::ThemeData &t) { return t.divider.color; }),
            [](const ui::ThemeData &t) { return t.textTheme.labelMedium.withColor(t.textTheme.bodyMedium.color); },
            AppAvatarSize::md / 2.0);
        more->setObjectName(QStringLiteral("moreMembers"));
        more->setFixedSize(AppAvatarSize::md, AppAvatarSize::md);
        layout->addWidget(more);
    }
    layout->addStretch(1);
    return row;
}

QWidget *GroupDetailScreen::actionsOf(const GroupActionFacts &facts)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("groupActions"));
    auto *column = new QVBoxLayout(box);
    // Under the facts, the column's gap and the actions' own.
    column->setContentsMargins(AppSpacing::md, AppSpacing::sm + AppSpacing::xs, AppSpacing::md, AppSpacing::md);
    column->setSpacing(AppSpacing::xs);
    if (facts.owner) {
        ui::Button *edit = groupWideButton(ui::Button::Kind::Outlined, QStringLiteral("Mettre à jour"),
                                           QStringLiteral("edit"), QStringLiteral("editGroup"));
        // The form opens on the group as shown at the press.
        connect(edit, &QPushButton::clicked, this, [this] {
            ui::ScreenAction::detached(this, editThenReload(this, &m_container, m_shown, [this] { reload(); }));
        });
        column->addWidget(edit);
    }
    if (facts.member) {
        ui::Button *messages = groupWideButton(ui::Button::Kind::Filled, QStringLiteral("Messages"),
                                               QStringLiteral("chat_bubble"), QStringLiteral("groupMessages"));
        messages->setColors(messagesButtonColors());
        connect(messages, &QPushButton::clicked, this,
                [this] { Navigation(m_container).open(messaging_paths::group(m_id)); });
        column->addWidget(messages);
    }
    if (!facts.owner && facts.member) {
        ui::Button *quit = groupWideButton(ui::Button::Kind::Outlined, QStringLiteral("Quitter ce groupe"),
                                           QStringLiteral("logout"), QStringLiteral("leaveGroup"));
        quit->setDanger(true);
        connect(quit, &QPushButton::clicked, this, &GroupDetailScreen::leave);
        column->addWidget(quit);
    } else if (!facts.owner) {
        ui::Button *join = groupWideButton(ui::Button::Kind::Filled, QStringLiteral("Intégrer ce groupe"),
                                           QStringLiteral("login"), QStringLiteral("joinGroup"));
        connect(join, &QPushButton::clicked, this, [this] {
            if (!m_change.isRunning())
                change(m_repository->join(m_id), QStringLiteral("Vous avez rejoint le groupe"));
        });
        column->addWidget(join);
    }
    return box;
}

void GroupDetailScreen::change(QCoro::Task<> action, const QString &done)
{
    m_change.run(std::move(action), [this, done] {
        reload();
        ui::showSnack(this, done);
    });
}

void GroupDetailScreen::addParticipant()
{
    QPointer<GroupDetailScreen> screen(this);
    UserPickerSheet::choose(this, m_container, [screen](const MessageParticipant &person) {
        if (screen && !screen->m_change.isRunning())
            screen->change(screen->m_repository->addUser(screen->m_id, person.id),
                           QStringLiteral("Participant ajouté"));
    });
}

void GroupDetailScreen::leave()
{
    m_change.confirmThenRun(
        {QStringLiteral("Quitter ce groupe ?"), QString(), QStringLiteral("Quitter"), true},
        [repository = m_repository, id = m_id] { return repository->leave(id); },
        [this] {
            reload();
            ui::showSnack(this, QStringLiteral("Vous avez quitté le groupe"));
        });
}

} // namespace kelza
