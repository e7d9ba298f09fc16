/*
 * Shows one administration record and lets its status be changed, plus blocking and administrator
 * rights when the record is a user. The record comes from a provider keyed by entity and id; each
 * value it delivers goes through render to showTarget, which fills the widgets. The status picked
 * by the user is kept apart from the record's own, and renderControls works out from both what the
 * drop-down shows and whether the update button is enabled. Changes go through run, which refuses
 * to start one while another is running.
 */
#include "features/admin/presentation/admin_manage_screen.h"

#include "core/constants/app_theme.h"
#include "features/admin/application/status_editing.h"
#include "features/admin/data/admin_repository.h"
#include "features/admin/presentation/widgets/admin_status_panel.h"
#include "features/admin/presentation/widgets/user_privileges.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/label.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/surface_card.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kManageMaxWidth = 520; // kit: allow the column of the record editor
constexpr int kManageSkeletonHeight = 420; // kit: allow the placeholder of the record editor
constexpr int kManageAvatarSize = 120; // kit: allow the picture of the record being edited
constexpr int kManageAvatarBorder = 3;
// A status glyph in the drop-down's list stands out on the list as a control's edge does.
constexpr qreal kStatusGlyphContrast = 3.0;

void showManageSnack(QWidget *page, const QString &message, bool error)
{
    if (!message.isEmpty())
        ui::showSnack(page, message, error);
}

} // namespace

AdminManageScreen::AdminManageScreen(ProviderContainer &container, AdminEntity entity, qint64 id, QWidget *parent)
    : AdminScaffold(container, sectionOf(entity), parent)
    , m_container(container)
    , m_key{entity, id}
    , m_view(new ui::AsyncView)
    , m_run(this,
            {.setBusy = [this](bool busy) { setBusy(busy); },
             .showError = [this](const QString &message) { showManageSnack(this, message, true); }})
{
    setTitle(QStringLiteral("Gérer · ") + entity.label());
    setMaxWidth(kManageMaxWidth);
    setBodyMargins(QMargins(AppSpacing::lg, AppSpacing::lg, AppSpacing::lg, AppSpacing::lg));
    m_view->setObjectName(QStringLiteral("adminRecord"));
    // The view's callback and the page's refresh both just invalidate the provider; the new value
    // then comes back through the listener set up below.
    m_view->setStandardStates(1, kManageSkeletonHeight, [this] { m_container.invalidate(adminTargetProvider(m_key)); });
    // The content must be built before the first render, which writes to its labels, panel and
    // buttons. It also depends on m_key, already set by the initialiser list.
    m_view->setDataView(buildContent());
    addSection(m_view);
    setRefresh([this] { m_container.invalidate(adminTargetProvider(m_key)); });
    m_subscription = container.listen(this, adminTargetProvider(m_key),
                                      [this](const AsyncValue<AdminManageTarget> &target) { render(target); });
    // Shows the value the subscription holds now, so that the page does not wait for the next
    // change.
    render(m_subscription.read());
}

QWidget *AdminManageScreen::buildContent()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::md);

    auto *recordBody = new QWidget;
    auto *record = new QVBoxLayout(recordBody);
    record->setContentsMargins(0, 0, 0, 0);
    record->setSpacing(AppSpacing::md);
    m_avatarSlot = new QWidget;
    m_avatarSlot->setFixedSize(kManageAvatarSize, kManageAvatarSize);
    record->addWidget(m_avatarSlot, 0, Qt::AlignHCenter);
    m_title = new ui::Label(QString(), [](const ui::ThemeData &t) { return t.textTheme.headlineSmall; });
    m_title->setObjectName(QStringLiteral("recordTitle"));
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setMaxLines(2);
    record->addWidget(m_title);
    m_subtitle = new ui::Label(QString(), [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
    m_subtitle->setObjectName(QStringLiteral("recordSubtitle"));
    m_subtitle->setAlignment(Qt::AlignHCenter);
    m_subtitle->setMaxLines(2);
    record->addWidget(m_subtitle);
    m_panel = new AdminStatusPanel;
    record->addWidget(m_panel);

    m_choice = new ui::DropDown(QStringLiteral("Statut"));
    m_choice->setObjectName(QStringLiteral("statusChoice"));
    m_choice->setPrefixIconName(QStringLiteral("flag"));
    // The colour is copied into the callback because the option is a loop variable, while the
    // callback runs later with whatever theme it is given.
    for (const StatusOption &option : offeredStatusOptions(m_key.entity))
        m_choice->addItem(option.label, option.statut, option.icon, [color = option.color](const ui::ThemeData &t) {
            return ui::readableOn(color, t.popup.background, t.colorScheme.onSurface, kStatusGlyphContrast);
        });
    // Ignores the index changes that renderControls makes itself, and the cleared state (index
    // -1), which has no value to keep. Only a real pick reaches m_chosen.
    connect(m_choice, &ui::DropDown::currentIndexChanged, this, [this](int) {
        if (m_showingChoice || m_choice->currentIndex() < 0)
            return;
        m_chosen = m_choice->currentValue().toLongLong();
        renderControls();
    });
    record->addWidget(m_choice);

    m_update = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Mettre à jour"));
    m_update->setObjectName(QStringLiteral("updateStatus"));
    m_update->setIconName(QStringLiteral("check"));
    connect(m_update, &QPushButton::clicked, this, [this] {
        const std::optional<qint64> code = shownChoice();
        // Applies the same test that enables the button, on the values of this moment, so a click
        // arriving when the record is not loaded or a change is running does nothing.
        if (!code || !m_target || !mayUpdateStatus(isBusy(), code, m_target->statut))
            return;
        // The key and code are copied, so a later pick cannot alter the change already requested.
        run([repository = m_container.read(adminRepositoryProvider), key = m_key,
             code = *code] { return repository->updateStatus(key.entity, key.id, code); },
            QStringLiteral("Statut mis à jour."));
    });
    record->addWidget(m_update);
    auto *card = new SurfaceCard(recordBody, QMargins(AppSpacing::xl, AppSpacing::xl, AppSpacing::xl, AppSpacing::xl));
    card->setObjectName(QStringLiteral("recordCard"));
    column->addWidget(card);

    // Only users have this block. For the other entities m_privileges stays null, which is why
    // showTarget and renderControls test it first.
    if (m_key.entity == AdminEntity::utilisateurs) {
        m_privileges = new UserPrivileges;
        connect(m_privileges, &UserPrivileges::blockRequested, this, [this](bool blocked) {
            run([repository = m_container.read(adminRepositoryProvider), id = m_key.id,
                 blocked] { return repository->setUserBlocked(id, blocked); },
                blocked ? QStringLiteral("Compte bloqué.") : QStringLiteral("Compte débloqué."));
        });
        // Granting and revoking are separate repository calls, unlike blocking, which passes the
        // wanted state as an argument.
        connect(m_privileges, &UserPrivileges::adminRequested, this, [this](bool admin) {
            const auto repository = m_container.read(adminRepositoryProvider);
            const qint64 id = m_key.id;
            if (admin)
                run([repository, id] { return repository->grantAdmin(id); },
                    QStringLiteral("Rôle administrateur accordé."));
            else
                run([repository, id] { return repository->revokeAdmin(id); },
                    QStringLiteral("Rôle administrateur révoqué."));
        });
        column->addWidget(m_privileges);
    }
    // Takes the spare height, so the cards stay at the top.
    column->addStretch(1);
    return content;
}

// Called while the base class is still being constructed, so it must depend on its argument alone
// and touch no member. Venues leave the switch and share the final return, which also gives a
// result for a value no case matches.
AdminSection AdminManageScreen::sectionOf(AdminEntity entity)
{
    switch (entity.value()) {
    case AdminEntity::utilisateurs:
        return AdminSection::users;
    case AdminEntity::equipes:
        return AdminSection::teams;
    case AdminEntity::competitions:
        return AdminSection::competitions;
    case AdminEntity::terrains:
        break;
    }
    return AdminSection::fields;
}

// Gives nothing until a record has been loaded. After that the result depends on both the user's
// pick and the record's current status, so callers should use this and not m_chosen directly.
std::optional<qint64> AdminManageScreen::shownChoice() const
{
    if (!m_target)
        return std::nullopt;
    return shownStatusChoice(m_key.entity, m_chosen, m_target->statut);
}

// Leaves m_showingChoice unset, so a resulting index change is handled exactly like a pick by the
// user.
void AdminManageScreen::choose(qint64 statut)
{
    m_choice->setCurrentValue(statut);
}

void AdminManageScreen::render(const AsyncValue<AdminManageTarget> &target)
{
    m_view->showValue(
        target, [this](const AdminManageTarget &shown) { showTarget(shown); },
        [](const AdminManageTarget &) { return false; });
}

void AdminManageScreen::showTarget(const AdminManageTarget &target)
{
    // A reload that brings the same record changes nothing on screen. The first record always
    // passes, as an empty m_target equals no record.
    if (m_target == target)
        return;
    // The picture is made again only when what it shows changed.
    const bool pictureChanged = !m_target || m_target->image != target.image || m_target->title != target.title;
    // Stored after the picture comparison, which needs the previous record, and before
    // renderControls, which reads the new one.
    m_target = target;
    const bool user = m_key.entity == AdminEntity::utilisateurs;
    if (pictureChanged)
        showPicture(target);
    m_title->setText(target.title);
    const QString subtitle = target.subtitle.value_or(QString());
    m_subtitle->setText(subtitle);
    // A hidden label takes no room in the layout, so a record without a subtitle leaves no gap.
    m_subtitle->setVisible(!subtitle.isEmpty());
    m_panel->showStatus(AdminStatus::optionFor(m_key.entity, target.statut), user && target.isBlocked);
    if (m_privileges)
        m_privileges->showValues(target.isBlocked, target.isAdmin);
    renderControls();
}

// Replaces the avatar whole instead of updating it. On the first call m_avatar is expected to be
// null, which delete accepts.
void AdminManageScreen::showPicture(const AdminManageTarget &target)
{
    delete m_avatar;
    m_avatar = new AppAvatar(
        m_container.read(networkImageLoaderProvider).get(), target.image, target.title, kManageAvatarSize,
        m_key.entity != AdminEntity::utilisateurs,
        [](const ui::ThemeData &t) {
            return ui::BorderSide{t.card.border.color, kManageAvatarBorder};
        },
        m_avatarSlot);
    m_avatar->setObjectName(QStringLiteral("recordAvatar"));
    // The slot has no layout, so the avatar is sized by hand to fill it.
    m_avatar->setGeometry(0, 0, kManageAvatarSize, kManageAvatarSize);
    // Qt does not show a child added to a parent that is already visible, as happens when the
    // picture changes later.
    m_avatar->show();
}

// Brings the controls in line with the pick, the record and the busy state. It must be called
// after a change to any of them, as the drop-down handler, showTarget and setBusy do.
void AdminManageScreen::renderControls()
{
    const std::optional<qint64> shown = shownChoice();
    // While this is set, the drop-down's handler returns at once. Without it, setting the value
    // here would be stored as a user's pick and would call this method again.
    m_showingChoice = true;
    if (shown)
        m_choice->setCurrentValue(*shown);
    else
        m_choice->setCurrentIndex(-1);
    m_showingChoice = false;
    const bool busy = isBusy();
    m_choice->setEnabled(!busy);
    m_update->setBusy(busy);
    // The record is tested first because its status is read only when there is one; until then the
    // button stays disabled.
    m_update->setEnabled(m_target && mayUpdateStatus(busy, shown, m_target->statut));
    if (m_privileges)
        m_privileges->setBusy(busy);
}

void AdminManageScreen::setBusy(bool busy)
{
    // Set before the controls are redrawn, since they take their enabled state from it.
    m_busy = busy;
    renderControls();
}

// Common path of the status, blocking and administrator changes. The message is shown only on
// success; errors reach the snack bar through the callback given to m_run in the constructor.
void AdminManageScreen::run(const std::function<QCoro::Task<>()> &makeChange, QString message)
{
    // Tested before makeChange is called, so a refused second click never creates a request.
    if (m_busy || m_run.isRunning())
        return;
    m_run.run(changeAdminRecord(&m_container, m_key, makeChange()),
              [this, message] { showManageSnack(this, message, false); });
}

} // namespace kelza
