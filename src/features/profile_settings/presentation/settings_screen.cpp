/*
 * Shows the account settings as a column of cards and saves a change as soon as a control is
 * clicked. Two sources feed the page separately: the settings go through render and applySettings,
 * the signed-in user through renderUser. The cards are built once, when the first settings are
 * known; until then a placeholder shows loading or the error. A click goes through change to save,
 * which shows the new values at once in m_local, sends them, and then takes over the stored reply
 * or puts back the earlier copy. Clearing local data and deleting the account ask for confirmation
 * first.
 */
#include "features/profile_settings/presentation/settings_screen.h"

#include "core/constants/app_theme.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/data/auth_repository.h"
#include "features/profile_settings/application/local_data_cleaner.h"
#include "features/profile_settings/application/profile_settings_providers.h"
#include "features/profile_settings/data/profile_repository.h"
#include "features/profile_settings/presentation/change_password_screen.h"
#include "features/profile_settings/presentation/contact_change_screen.h"
#include "features/profile_settings/presentation/edit_profile_screen.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/spinner.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/toggle_switch.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/info_row.h"
#include "shared/widgets/section_header.h"
#include "shared/widgets/surface_card.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kSettingsMaxWidth = 820; // kit: allow the width the settings list is given
constexpr int kSettingsSkeletonCards = 4;
constexpr int kSettingsSkeletonHeight = 150; // kit: allow the height of a settings card
constexpr int kIconSquare = AppAvatarSize::lg;
constexpr int kIconGlyph = 20;
constexpr qreal kIconSquareRadius = AppRadius::sm;
constexpr int kIconTintAlpha = 31;

// The style is passed as a function of the theme instead of a fixed colour, so the label gets its
// colour from the theme it is given.
ui::Label *bodyText(const QString &text)
{
    auto *label = new ui::Label(
        text, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant); });
    label->setWordWrap(true);
    return label;
}

ui::Label *strongText(const QString &text)
{
    auto *label = new ui::Label(text, [](const ui::ThemeData &t) {
        return t.textTheme.titleSmall.withWeight(700).withColor(t.colorScheme.onSurface);
    });
    label->setWordWrap(true);
    return label;
}

QFrame *settingsDivider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setProperty("role", "divider");
    return line;
}

// The icon of a card's header: the glyph in the accent colour on a square of that colour, tinted.
class SettingIconSquare : public QWidget
{
public:
    // The size is fixed, so the header's layout can neither stretch nor squeeze the square that
    // paintEvent assumes.
    SettingIconSquare(const QString &icon, bool danger)
        : m_icon(icon)
        , m_danger(danger)
    {
        setFixedSize(kIconSquare, kIconSquare);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The theme is read at each paint and no colour is stored, so a repaint after a theme
        // change uses the new colours.
        const ui::ThemeData &t = ui::currentTheme();
        const QColor accent = m_danger ? t.colorScheme.error : t.colorScheme.primary;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::withAlpha(accent, kIconTintAlpha));
        painter.drawRoundedRect(QRectF(rect()), kIconSquareRadius, kIconSquareRadius);
        // Centres the glyph: half of what the square leaves free goes on each side. With a square
        // of 40 and the glyph of 20 that would be (40 - 20) / 2.0 = 10. Dividing by 2.0 keeps the
        // half pixel when the difference is odd.
        const qreal inset = (kIconSquare - kIconGlyph) / 2.0;
        ui::paintMaterialIcon(painter, QRectF(inset, inset, kIconGlyph, kIconGlyph), m_icon, accent);
    }

private:
    QString m_icon;
    bool m_danger;
};

QWidget *iconBadge(const QString &icon, bool danger)
{
    return new SettingIconSquare(icon, danger);
}

// Reads one text field through a pointer to member, so the caller needs no null test: without a
// user the result is an empty string.
QString orEmpty(const AppUser *user, QString AppUser::*field)
{
    return user ? user->*field : QString();
}

// The order matters: if deleteAccount throws, the logout is not reached and the user stays signed
// in. Both shared pointers are held by value, so the coroutine keeps the repository and the
// notifier alive between its two waits.
QCoro::Task<> deleteAndSignOut(std::shared_ptr<AuthRepository> repository, std::shared_ptr<AuthNotifier> notifier,
                               qint64 userId)
{
    co_await repository->deleteAccount(userId);
    co_await notifier->logout();
}

// Owns its notifier pointer for the same reason: the logout may outlast the page that started it.
QCoro::Task<> endSession(std::shared_ptr<AuthNotifier> notifier)
{
    co_await notifier->logout();
}

} // namespace

// Starts with the placeholder as the one section; the cards are added later by buildContent. The
// final render handles whatever the provider holds at construction, and the two subscriptions
// handle later changes. A user change that comes before the cards exist is ignored by renderUser
// and made up for when they are built.
SettingsScreen::SettingsScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_spinner(new ui::Spinner(20))
    , m_placeholder(new ui::AsyncView)
    , m_clearing(this, {.showError = [this](const QString &error) { showMessage(error); }})
    , m_deletion(this, {.showError = [this](const QString &error) { showMessage(error); }})
{
    setTitle(QStringLiteral("Paramètres"));
    m_spinner->setVisible(false);
    addAction(m_spinner);
    setMaxWidth(kSettingsMaxWidth);
    // The retry discards the provider's failed result; the new state then arrives through the
    // m_settings subscription.
    m_placeholder->setStandardStates(kSettingsSkeletonCards, kSettingsSkeletonHeight,
                                     [this] { m_container.invalidate(accountSettingsProvider); });
    addSection(m_placeholder);

    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { renderUser(); });
    m_settings =
        container.listen(this, accountSettingsProvider, [this](const AsyncValue<AccountSettings> &) { render(); });
    render();
}

// The settings the controls should reflect. m_local, set by the first save, takes precedence over
// the provider from then on, because the provider is not updated by a save. Empty means that
// neither source has a value yet.
std::optional<AccountSettings> SettingsScreen::shownSettings() const
{
    if (m_local)
        return m_local;
    // The pointer from valueOrNull refers into this local, so the settings are returned as a copy.
    const AsyncValue<AccountSettings> value = m_settings.read();
    if (const AccountSettings *settings = value.valueOrNull())
        return *settings;
    return std::nullopt;
}

// Chooses between cards and placeholder. As long as any settings are known the cards stay, so a
// later loading or error state does not replace what the user is working on.
void SettingsScreen::render()
{
    if (shownSettings()) {
        // The cards are built a single time; later calls refresh the existing controls, which
        // keeps text typed into the password form.
        if (!m_content)
            buildContent();
        applySettings();
        showPart(m_content);
        return;
    }
    // Nothing known yet: placeholders while loading, else the error with its retry.
    const AsyncValue<AccountSettings> value = m_settings.read();
    if (value.isLoading()) {
        m_placeholder->showLoading();
    } else {
        std::exception_ptr error = value.error();
        // A state that is neither loading nor a value may carry no exception. A general one is put
        // in, so that showError gets a real exception to display.
        if (!error)
            error = std::make_exception_ptr(std::runtime_error("Erreur"));
        m_placeholder->showError(error);
    }
    showPart(m_placeholder);
}

// Leaves exactly one of the two parts visible. m_content is null until the first settings arrive,
// hence the test.
void SettingsScreen::showPart(QWidget *part)
{
    m_placeholder->setVisible(part == m_placeholder);
    if (m_content)
        m_content->setVisible(part == m_content);
}

// Creates the controls first, then the cards in display order, then the connections. It fills in
// no settings itself: render calls applySettings right after it. Calling it twice would add a
// second set of cards and leave the members pointing to the new one.
void SettingsScreen::buildContent()
{
    // An empty holder at the top of the column. renderUser replaces its content on each user
    // change without disturbing the position of the other sections.
    auto *identityHolder = new QWidget;
    m_identitySlot = new QVBoxLayout(identityHolder);
    m_identitySlot->setContentsMargins(0, 0, 0, 0);

    auto *passwordForm = new ChangePasswordForm(m_container, true);

    // Besides returning the card's content, the call stores the label for the current number in
    // m_currentTelephone, which renderUser writes to. The e-mail call below does the same with
    // m_currentEmail.
    QWidget *telephone = contactContent(
        QStringLiteral("Un code de vérification vous sera envoyé par SMS pour confirmer votre nouveau numéro."),
        m_currentTelephone, QStringLiteral("Modifier mon numéro"), QStringLiteral("telephone"));
    QWidget *email = contactContent(
        QStringLiteral("La mise à jour de votre adresse e-mail nous permet de vous contacter efficacement pour vous "
                       "informer des dernières actualités."),
        m_currentEmail, QStringLiteral("Modifier mon e-mail"), QStringLiteral("email"));

    auto *otherMethod =
        new ui::Button(ui::Button::Kind::Text, QStringLiteral("Ouvrir la page « Changer de mot de passe »"));
    connect(otherMethod, &QPushButton::clicked, this, [this] { openPage(new ChangePasswordScreen(m_container)); });

    m_emailSwitch = new ui::Switch;
    m_smsSwitch = new ui::Switch;
    m_pushSwitch = new ui::Switch;
    m_emailSwitch->setAccessibleName(QStringLiteral("Notifications par e-mail"));
    m_smsSwitch->setAccessibleName(QStringLiteral("Notifications SMS"));
    m_pushSwitch->setAccessibleName(QStringLiteral("Notifications push"));
    // The position in this list is the link to the setting: 0 is notifCompte, 1 notifGroupe, 2
    // notifSecurite. applySettings and the connections below use the same order, so a box added or
    // moved here has to be changed in all three places.
    m_emailBoxes = {new ui::CheckBox(QStringLiteral("Modifications apportées à votre compte")),
                    new ui::CheckBox(QStringLiteral("Modifications apportées aux groupes auxquels vous appartenez")),
                    new ui::CheckBox(QStringLiteral("Alertes de sécurité"))};
    // Same rule for the SMS boxes: 0 is notifCommentaire, 1 notifPublication.
    m_smsBoxes = {new ui::CheckBox(QStringLiteral("Quelqu'un commente votre publication")),
                  new ui::CheckBox(QStringLiteral(
                      "De nouvelles publications sont faites dans les groupes auxquels vous appartenez"))};
    QWidget *emailChannel = channelContent(QStringLiteral("Adresse par défaut"), m_emailInfoSlot,
                                           QStringLiteral("Types de mises à jour par e-mail :"),
                                           {m_emailBoxes[0], m_emailBoxes[1], m_emailBoxes[2]});
    QWidget *smsChannel = channelContent(QStringLiteral("Numéro par défaut"), m_smsInfoSlot,
                                         QStringLiteral("Types de notifications que vous souhaitez recevoir :"),
                                         {m_smsBoxes[0], m_smsBoxes[1]});

    auto *unsubscribe =
        new ui::Button(ui::Button::Kind::Text, QStringLiteral("Se désabonner de toutes les notifications"));
    unsubscribe->setDanger(true);
    // Goes straight to save and not through change, so a request is sent and its message shown
    // even when the notifications are already off.
    connect(unsubscribe, &QPushButton::clicked, this, [this] {
        if (const std::optional<AccountSettings> shown = shownSettings())
            save(shown->withoutNotifications(), QStringLiteral("Vous êtes désabonné de toutes les notifications"));
    });
    // The stretch after the button takes up the rest of the row, so the button keeps its own width
    // at the left edge.
    auto *unsubscribeBox = new QWidget;
    auto *unsubscribeRow = new QHBoxLayout(unsubscribeBox);
    unsubscribeRow->setContentsMargins(0, 0, 0, 0);
    unsubscribeRow->addWidget(unsubscribe);
    unsubscribeRow->addStretch(1);

    auto *clear = new ui::Button(ui::Button::Kind::Outlined, QStringLiteral("Effacer les données locales"));
    clear->setDanger(true);
    connect(clear, &QPushButton::clicked, this, &SettingsScreen::clearLocalData);
    auto *clearBox = new QWidget;
    auto *clearColumn = new QVBoxLayout(clearBox);
    clearColumn->setContentsMargins(0, 0, 0, 0);
    clearColumn->addWidget(bodyText(QStringLiteral("Supprime les données stockées par l'application sur cet appareil "
                                                   "(cache, préférences). Cette action n'aura aucune conséquence sur "
                                                   "votre compte.")));
    clearColumn->addWidget(clear, 0, Qt::AlignLeft);

    m_deleteButton = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Je comprends, supprimer mon compte"));
    m_deleteButton->setDanger(true);
    connect(m_deleteButton, &QPushButton::clicked, this, &SettingsScreen::deleteAccount);
    auto *deleteBox = new QWidget;
    auto *deleteColumn = new QVBoxLayout(deleteBox);
    deleteColumn->setContentsMargins(0, 0, 0, 0);
    deleteColumn->addWidget(bodyText(
        QStringLiteral("La suppression de votre compte est une action permanente et ne peut pas être annulée. Si vous "
                       "êtes sûr de vouloir supprimer votre compte, sélectionnez le bouton ci-dessous.")));
    deleteColumn->addWidget(m_deleteButton, 0, Qt::AlignLeft);

    auto *signOut = new ui::Button(ui::Button::Kind::Outlined, QStringLiteral("Se déconnecter"));
    signOut->setIconName(QStringLiteral("logout"));
    // Signs out at once, without a confirmation. The action is detached because the page has no
    // busy state or error line for it.
    connect(signOut, &QPushButton::clicked, this, [this] {
        ui::ScreenAction::detached(this, endSession(m_container.read(authNotifierProvider.notifier())));
    });

    // The display order of the page. privacyContent is called inside this list and creates the
    // four radio buttons, so the list has to be complete before applySettings touches them.
    const QList<QWidget *> children{
        identityHolder,
        new SectionHeader(QStringLiteral("Sécurité"), QStringLiteral("Mot de passe, confidentialité et coordonnées")),
        group(passwordForm, QStringLiteral("lock"), QStringLiteral("Changer de mot de passe")),
        group(privacyContent(), QStringLiteral("shield"), QStringLiteral("Préférences de sécurité")),
        group(telephone, QStringLiteral("phone_iphone"), QStringLiteral("Modifier le numéro de téléphone")),
        group(email, QStringLiteral("alternate_email"), QStringLiteral("Modifier l'adresse e-mail")),
        group(otherMethod, QStringLiteral("password"), QStringLiteral("Autre méthode")),
        new SectionHeader(QStringLiteral("Notifications"), QStringLiteral("Choisissez comment être informé")),
        group(emailChannel, QStringLiteral("mail"), QStringLiteral("Notifications par e-mail"), false, m_emailSwitch),
        group(smsChannel, QStringLiteral("sms"), QStringLiteral("Notifications SMS"), false, m_smsSwitch),
        group(bodyText(QStringLiteral("Activez ou désactivez les notifications push pour rester informé des nouvelles "
                                      "mises à jour et des messages, même lorsque l'application est fermée.")),
              QStringLiteral("notifications_active"), QStringLiteral("Notifications push"), false, m_pushSwitch),
        group(unsubscribeBox, QStringLiteral("unsubscribe"), QStringLiteral("Préférences de notifications")),
        new SectionHeader(QStringLiteral("Autres paramètres")),
        group(clearBox, QStringLiteral("cleaning_services"), QStringLiteral("Suppression des données locales")),
        group(deleteBox, QStringLiteral("person_off"), QStringLiteral("Supprimer mon compte"), true),
        signOut,
    };
    // Set only after the labels, slots and controls exist. renderUser and applySettings take a
    // non-null m_content as the sign that they can use those members without further tests.
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    for (QWidget *child : children)
        column->addWidget(child);
    addSection(m_content);

    // `clicked` comes from the user and is not emitted by setChecked, so showing stored settings
    // does not start another save. Each handler names the one field that its control stands for.
    connect(m_emailSwitch, &QAbstractButton::clicked, this, [this](bool on) { change({.notifEmail = on}); });
    connect(m_smsSwitch, &QAbstractButton::clicked, this, [this](bool on) { change({.notifSms = on}); });
    connect(m_pushSwitch, &QAbstractButton::clicked, this, [this](bool on) { change({.notifPush = on}); });
    connect(m_emailBoxes[0], &QAbstractButton::clicked, this, [this](bool on) { change({.notifCompte = on}); });
    connect(m_emailBoxes[1], &QAbstractButton::clicked, this, [this](bool on) { change({.notifGroupe = on}); });
    connect(m_emailBoxes[2], &QAbstractButton::clicked, this, [this](bool on) { change({.notifSecurite = on}); });
    connect(m_smsBoxes[0], &QAbstractButton::clicked, this, [this](bool on) { change({.notifCommentaire = on}); });
    connect(m_smsBoxes[1], &QAbstractButton::clicked, this, [this](bool on) { change({.notifPublication = on}); });
    // User changes that came before this point were skipped, so the identity card, the contact
    // texts and the delete button are filled in now.
    renderUser();
}

// Wraps the content in a card under a header with icon and title. `danger` turns both to the error
// colour. `trailing` may be null; the notification cards use it for their switch.
QWidget *SettingsScreen::group(QWidget *content, const QString &icon, const QString &title, bool danger,
                               QWidget *trailing)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    auto *header = new QHBoxLayout;
    header->setSpacing(AppSpacing::sm);
    header->addWidget(iconBadge(icon, danger));
    auto *heading = new ui::Label(title, [danger](const ui::ThemeData &t) {
        return t.textTheme.titleMedium.withWeight(700).withColor(danger ? t.colorScheme.error
                                                                        : t.colorScheme.onSurface);
    });
    heading->setWordWrap(true);
    // The stretch gives the title the free width, which pushes a trailing switch to the right
    // edge.
    header->addWidget(heading, 1);
    if (trailing)
        header->addWidget(trailing);
    column->addLayout(header);
    column->addWidget(content);
    auto *card = new SurfaceCard(box);
    card->setObjectName(QStringLiteral("settingsGroup"));
    // All the groups share one object name, so the title is kept as a property to tell them apart.
    card->setProperty("groupTitle", title);
    return card;
}

// Creates the two pairs of radio buttons and their handlers. The members set here are checked
// later by applySettings.
QWidget *SettingsScreen::privacyContent()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);
    m_public = new ui::RadioButton(QStringLiteral("Public"));
    m_public->setSubtitle(QStringLiteral("Les informations sont disponibles pour tous les utilisateurs"));
    m_private = new ui::RadioButton(QStringLiteral("Privé"));
    m_private->setSubtitle(QStringLiteral("Les informations ne sont pas disponibles pour les autres utilisateurs"));
    m_shareYes =
        new ui::RadioButton(QStringLiteral("Oui, partager des données et des rapports d'erreur avec les développeurs"));
    m_shareNo = new ui::RadioButton(QStringLiteral("Non, limiter le partage de mes données"));
    // One group per pair makes each pair exclusive on its own. The four buttons share a parent,
    // and without the groups choosing a privacy option could clear the choice on data sharing. The
    // box owns both groups.
    auto *privacy = new QButtonGroup(box);
    privacy->addButton(m_public);
    privacy->addButton(m_private);
    auto *sharing = new QButtonGroup(box);
    sharing->addButton(m_shareYes);
    sharing->addButton(m_shareNo);

    column->addWidget(strongText(QStringLiteral("Confidentialité du compte")));
    column->addWidget(
        bodyText(QStringLiteral("En définissant votre profil sur privé, vos informations de profil et vos "
                                "publications ne seront pas visibles pour les autres utilisateurs.")));
    column->addWidget(m_public);
    column->addWidget(m_private);
    column->addWidget(settingsDivider());
    column->addWidget(strongText(QStringLiteral("Partage de données")));
    column->addWidget(bodyText(QStringLiteral("Le partage des données d'utilisation nous aide à améliorer nos produits "
                                              "et à mieux servir nos utilisateurs.")));
    column->addWidget(m_shareYes);
    column->addWidget(m_shareNo);

    const QString privacyMessage = QStringLiteral("Confidentialité enregistrée");
    const QString sharingMessage = QStringLiteral("Préférence enregistrée");
    // A radio button emits `clicked` even when it is already checked. change finds no difference
    // in that case, so neither a request nor the message follows.
    connect(m_public, &QAbstractButton::clicked, this,
            [this, privacyMessage] { change({.confidentialite = QStringLiteral("public")}, privacyMessage); });
    connect(m_private, &QAbstractButton::clicked, this,
            [this, privacyMessage] { change({.confidentialite = QStringLiteral("prive")}, privacyMessage); });
    connect(m_shareYes, &QAbstractButton::clicked, this,
            [this, sharingMessage] { change({.partageDonnees = true}, sharingMessage); });
    connect(m_shareNo, &QAbstractButton::clicked, this,
            [this, sharingMessage] { change({.partageDonnees = false}, sharingMessage); });
    return box;
}

// `current` is an output: a reference to the member pointer, set here to the new label. The label
// starts empty because the user's data is written by renderUser, which can then update it without
// rebuilding the card.
QWidget *SettingsScreen::contactContent(const QString &text, QLabel *&current, const QString &buttonText,
                                        const QString &contactType)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);
    column->addWidget(bodyText(text));
    current = strongText(QString());
    current->setObjectName(QStringLiteral("currentContact"));
    column->addWidget(current);
    auto *button = new ui::Button(ui::Button::Kind::Outlined, buttonText);
    // contactType is captured by value, since the parameter is gone by the time of the click. A
    // new screen is made for each click.
    connect(button, &QPushButton::clicked, this,
            [this, contactType] { openPage(new ContactChangeScreen(m_container, contactType)); });
    column->addWidget(button, 0, Qt::AlignLeft);
    return box;
}

// Returns the content of a channel card and hands back through `infoSlot` the holder for the
// default address or number. The boxes come from the caller, who keeps them in a list; adding them
// to the layout gives them their parent.
QWidget *SettingsScreen::channelContent(const QString &infoLabel, QWidget *&infoSlot, const QString &line,
                                        const QList<ui::CheckBox *> &boxes)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);
    infoSlot = new QWidget;
    infoSlot->setObjectName(infoLabel);
    // The slot needs its layout from the start: renderUser empties and refills it through
    // slot->layout() without a null test.
    auto *slotLayout = new QVBoxLayout(infoSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(infoSlot);
    column->addWidget(bodyText(line));
    for (ui::CheckBox *checkBox : boxes)
        column->addWidget(checkBox);
    return box;
}

// Brings the parts that depend on the user up to date: identity card, current contacts, default
// address and number, delete button. It runs for each authentication change and does not touch the
// settings controls.
void SettingsScreen::renderUser()
{
    if (!m_content)
        return;
    // Kept in a local for the whole method, because `user` is a plain pointer obtained from this
    // state.
    const AuthStatePtr state = m_container.read(authNotifierProvider);
    const AppUser *user = signedInUser(state);

    // takeAt only detaches the layout item; the widget and the item are separate objects and both
    // have to be deleted, or the old card would stay on the page. The loop ends when the empty
    // layout returns null. Without a user the slot then stays empty.
    while (QLayoutItem *item = m_identitySlot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (user) {
        auto *identity = new QWidget;
        auto *row = new QHBoxLayout(identity);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(AppSpacing::md);
        row->addWidget(
            new AppAvatar(m_container.read(networkImageLoaderProvider).get(), user->avatar, user->fullName(), 56));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(AppSpacing::hair);
        texts->addWidget(strongText(user->fullName()));
        texts->addWidget(bodyText(user->email));
        texts->addWidget(bodyText(user->telephone));
        row->addLayout(texts, 1);
        row->addWidget(new ui::GlyphIcon(
            QStringLiteral("chevron_right"), 22,
            [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.colorScheme.onSurfaceVariant; }));
        // The chevron says it: the card opens the profile's editor.
        auto *card = new SurfaceCard(identity, {AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md},
                                     [this] { Navigation(m_container).openPage(new EditProfileScreen(m_container)); });
        card->setObjectName(QStringLiteral("identityCard"));
        card->setAccessibleName(QStringLiteral("Modifier le profil"));
        m_identitySlot->addWidget(card);
    }

    // With nobody signed in both labels are emptied, so no contact of the former user remains on
    // screen.
    m_currentTelephone->setText(orEmpty(user, &AppUser::telephone));
    m_currentEmail->setText(orEmpty(user, &AppUser::email));
    // Swaps the single row of an info slot. The old row is deleted before the new one is added, so
    // repeated user changes do not pile up rows.
    auto replaceInfo = [](QWidget *slot, InfoRow *row) {
        QLayout *layout = slot->layout();
        while (QLayoutItem *item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        layout->addWidget(row);
    };
    // Turns an empty text into no value, so that a user without a telephone number and a missing
    // user reach InfoRow in the same form.
    const auto shown = [](const QString &text) { return text.isEmpty() ? std::nullopt : std::optional(text); };
    replaceInfo(m_emailInfoSlot,
                new InfoRow(QStringLiteral("mail"), QStringLiteral("Adresse par défaut"),
                            user ? shown(user->email) : std::nullopt));
    replaceInfo(m_smsInfoSlot,
                new InfoRow(QStringLiteral("phone_iphone"), QStringLiteral("Numéro par défaut"),
                            user ? shown(user->telephone) : std::nullopt));
    // Matches the test in deleteAccount, which returns without a signed-in user.
    m_deleteButton->setEnabled(user != nullptr);
}

// Copies the shown settings into the controls. Any confidentialite other than "prive" selects the
// public option. For each radio pair only the chosen button is set to true; its exclusive group
// clears the other one.
void SettingsScreen::applySettings()
{
    const std::optional<AccountSettings> settings = shownSettings();
    if (!settings || !m_content)
        return;
    // Signals are blocked while the state is set, so writing a value into a control cannot be
    // taken for a user's choice. The blocker restores them when the lambda returns.
    auto set = [](QAbstractButton *button, bool checked) {
        const QSignalBlocker blocker(button);
        button->setChecked(checked);
    };
    set(settings->confidentialite == u"prive" ? static_cast<QAbstractButton *>(m_private) : m_public, true);
    set(settings->partageDonnees ? static_cast<QAbstractButton *>(m_shareYes) : m_shareNo, true);
    set(m_emailSwitch, settings->notifEmail);
    set(m_smsSwitch, settings->notifSms);
    set(m_pushSwitch, settings->notifPush);
    // Same order as m_emailBoxes, since the loop pairs them by index.
    const std::array<bool, 3> emailTypes{settings->notifCompte, settings->notifGroupe, settings->notifSecurite};
    for (int i = 0; i < 3; ++i) {
        set(m_emailBoxes[i], emailTypes[i]);
        // Switching the channel off disables its boxes but keeps their checks. With notifEmail
        // false and notifCompte true the first box is checked and greyed out, and the choice is
        // still there when the channel is switched on again.
        m_emailBoxes[i]->setEnabled(settings->notifEmail);
    }
    const std::array<bool, 2> smsTypes{settings->notifCommentaire, settings->notifPublication};
    for (int i = 0; i < 2; ++i) {
        set(m_smsBoxes[i], smsTypes[i]);
        m_smsBoxes[i]->setEnabled(settings->notifSms);
    }
}

// Applies a partial change to the settings now shown and passes the full result to save. Because
// m_local already holds earlier unsaved changes, e-mail switched off and then SMS before the first
// reply gives a second request with both off.
void SettingsScreen::change(const AccountSettings::Changes &changes, const QString &message)
{
    const std::optional<AccountSettings> shown = shownSettings();
    if (!shown)
        return;
    const AccountSettings changed = shown->copyWith(changes);
    // Choosing the option already chosen changes nothing: nothing to save.
    if (changed.toJson() == shown->toJson())
        return;
    save(changed, message);
}

// Shows the new settings before the request is answered, so the controls react at once and
// dependent boxes are enabled or disabled without delay.
void SettingsScreen::save(const AccountSettings &settings, const QString &message)
{
    // Taken before m_local is overwritten. It is empty for the first save, and putting that back
    // makes shownSettings fall back to the provider's value.
    const std::optional<AccountSettings> previous = m_local;
    m_local = settings;
    applySettings();
    // Saves may overlap: each has its own action, which puts back its own starting copy when
    // it is refused.
    ui::ScreenAction saving(this,
                            {.setBusy = [this](bool busy) { countSave(busy); },
                             .showError =
                                 [this, previous](const QString &error) {
                                     // An empty text reports no failure. Without this test it
                                     // would put the previous settings back and undo the change
                                     // just shown.
                                     if (error.isEmpty())
                                         return;
                                     m_local = previous;
                                     applySettings();
                                     showMessage(error);
                                 }});
    saving.run(m_container.read(profileRepositoryProvider)->updateSettings(settings),
               [this, message](AccountSettings stored) {
                   // The reply replaces the copy shown in advance, so the controls end up with the
                   // values the repository returned, even where they differ from those sent.
                   m_local = std::move(stored);
                   applySettings();
                   showMessage(message);
               });
}

// Counts running saves, because one flag would hide the spinner when the first of two ended. Two
// overlapping saves give 1, 2, 1, 0, and the spinner goes away at 0. The lower bound keeps a
// surplus end from making the count negative, which would hide the spinner during the next save.
void SettingsScreen::countSave(bool started)
{
    m_savesRunning = qMax(0, m_savesRunning + (started ? 1 : -1));
    m_spinner->setVisible(m_savesRunning > 0);
}

// The common outlet for errors and confirmations. An empty text shows nothing, so callers can pass
// on a cleared error or a missing message as it is.
void SettingsScreen::showMessage(const QString &message)
{
    if (!message.isEmpty())
        ui::showSnack(this, message);
}

// The cleaner is fetched first and captured as a shared pointer, so it stays alive while the
// question is open and while it works. clear() is wrapped in a function, so that preparing the
// dialog does not yet start the clearing.
void SettingsScreen::clearLocalData()
{
    const std::shared_ptr<LocalDataCleaner> cleaner = m_container.read(localDataCleanerProvider);
    m_clearing.confirmThenRun(
        {QStringLiteral("Effacer les données locales ?"),
         QStringLiteral("Cela supprime le cache et les préférences stockés sur cet appareil. Cette action n'a aucune "
                        "conséquence sur votre compte."),
         QStringLiteral("Confirmer")},
        [cleaner] { return cleaner->clear(); }, [this] { showMessage(QStringLiteral("Données locales effacées.")); });
}

void SettingsScreen::deleteAccount()
{
    // The id is read at the click and captured, so the confirmation applies to the account that
    // was signed in when the button was pressed, not to one read later.
    const qint64 userId = currentUserId(m_container.read(authNotifierProvider));
    if (userId < 0)
        return;
    m_deletion.confirmThenRun(
        {QStringLiteral("Supprimer mon compte ?"),
         QStringLiteral("La suppression de votre compte est une action permanente et ne peut pas être annulée. Vous "
                        "serez déconnecté immédiatement."),
         QStringLiteral("Je comprends, supprimer mon compte"), true},
        [repository = m_container.read(authRepositoryProvider),
         notifier = m_container.read(authNotifierProvider.notifier()),
         userId] { return deleteAndSignOut(repository, notifier, userId); });
}

// Shared by the buttons that open a further page; the caller creates the page and hands it to the
// navigation.
void SettingsScreen::openPage(QWidget *page)
{
    Navigation(m_container).openPage(page);
}

} // namespace kelza
