/*
 * Shows the form that creates a team or edits the one it was given. The constructor builds the
 * fields and prefills them; after that, the signed-in user drives the manager's names, and the
 * typed name or picked image drives the logo. Picking an image and saving run as background
 * actions, and neither starts while one of them is running. A save hands its result to finish(),
 * which stays on the form, closes it or opens the team's page. The logo is a button with an avatar
 * or picture, a focus ring and a camera badge stacked on it.
 */
#include "features/teams/presentation/create_team_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/auth/application/auth_providers.h"
#include "features/teams/application/teams_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/form.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/pressable_button.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/paths/teams_paths.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/hero_header.h"
#include "shared/widgets/surface_card.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kNewTeamLogoSize = AppAvatarSize::editor;
constexpr int kLogoRadius = AppRadius::sheet;
constexpr int kCameraBadgeSize = 34; // kit: allow the camera over the logo being chosen
// How far the badge reaches into the logo, horizontally and vertically.
constexpr int kBadgeOverlap = 10;
constexpr int kFormWidth = 520; // kit: allow the column of the team form
const QString kTeamRequired = QStringLiteral("Champ requis");
const QString kTeamSaveError = QStringLiteral("Une erreur est survenue.");

// The returned text is the error, and an empty one means the field is valid. Blanks alone count as
// empty, in line with submit(), which trims: "   " is refused here instead of being sent as an
// empty name.
QString requiredTeamText(const QString &text)
{
    return text.trimmed().isEmpty() ? kTeamRequired : QString();
}

// The green round camera badge over the logo's lower right corner.
class CameraBadge : public QWidget
{
public:
    explicit CameraBadge(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(kCameraBadgeSize, kCameraBadgeSize);
        // Lets clicks on the badge reach the logo button beneath; without it the corner with the
        // camera would not react.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new ui::GlyphIcon(
                              QStringLiteral("photo_camera"), 18,
                              [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.colorScheme.onPrimary; },
                              this),
                          0, Qt::AlignCenter);
    }

protected:
    // The theme is read at each paint, so the circle takes the colour current at that moment. The
    // widget is square, which makes the ellipse a circle.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::currentTheme().colorScheme.primary);
        painter.drawEllipse(rect());
    }
};

// The keyboard focus ring of the logo, drawn over the avatar that covers the logo's button.
class LogoFocusRing : public QWidget
{
public:
    explicit LogoFocusRing(QAbstractButton *button)
        : QWidget(button)
        , m_button(button)
    {
        // The ring lies over the whole logo and would otherwise take the button's clicks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, kNewTeamLogoSize, kNewTeamLogoSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The focus is looked up only while painting, so whoever changes it must ask for a
        // repaint, as LogoButton does in its focus events.
        if (!ui::showsKeyboardFocus(*m_button))
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ui::paintFocusRing(painter, QRectF(rect()), kLogoRadius);
    }

private:
    // Not owned: the button is the parent of this ring and deletes it.
    QAbstractButton *m_button;
};

// The logo, clickable and pressable from the keyboard: the picked image with rounded
// corners, or the given avatar.
class LogoButton : public ui::PressableButton
{
public:
    explicit LogoButton(QWidget *parent)
        : ui::PressableButton(parent)
    {
        // The button is larger than the logo, so that the badge can stick out at the lower right.
        // With a logo of 100 the side is 100 + 34 - 10 = 124 and the badge starts at 124 - 34 =
        // 90, covering the logo's last 10 pixels.
        const int side = kNewTeamLogoSize + kCameraBadgeSize - kBadgeOverlap;
        setFixedSize(side, side);
        setObjectName(QStringLiteral("teamLogo"));
        setAccessibleName(QStringLiteral("Logo de l'équipe"));
        // Created before the badge, since later siblings lie on top in Qt: the badge must not be
        // crossed by the ring.
        m_ring = new LogoFocusRing(this);
        m_badge = new CameraBadge(this);
        m_badge->move(side - kCameraBadgeSize, side - kCameraBadgeSize);
    }

    // Takes ownership of the avatar. The previous one is deleted at once, so the argument must be
    // a new avatar and never the one already shown.
    void showAvatar(AppAvatar *avatar)
    {
        delete m_avatar;
        m_avatar = avatar;
        // Clears the picture so that paintEvent() draws nothing under the avatar.
        m_picture = QPixmap();
        avatar->setParent(this);
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        avatar->setGeometry(0, 0, kNewTeamLogoSize, kNewTeamLogoSize);
        // setParent() hides a widget, so it has to be shown again. As the newest child it also
        // lies on top, which is why the ring and then the badge are raised after it.
        avatar->show();
        m_ring->raise();
        m_badge->raise();
        update();
    }

    void showPicture(const QPixmap &picture)
    {
        // The avatar has to go, because a child widget paints over its parent and would cover the
        // picture drawn in paintEvent().
        delete m_avatar;
        m_avatar = nullptr;
        m_picture = picture;
        update();
    }

    bool showsPicture() const { return !m_picture.isNull(); }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        ui::PressableButton::focusInEvent(event);
        // The ring is a widget of its own and reads the focus when it paints, so it is asked to
        // repaint here, after the base class has handled the event.
        m_ring->update();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        ui::PressableButton::focusOutEvent(event);
        m_ring->update();
    }

    void paintEvent(QPaintEvent *) override
    {
        // Without a picture the avatar child shows the logo. The base class is not called, so no
        // button face is drawn in either case.
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, kNewTeamLogoSize, kNewTeamLogoSize), kLogoRadius, kLogoRadius);
        painter.setClipPath(clip);
        // Scales until the shorter side fills the square, then centres the result, and the clip
        // cuts off the rest. For a logo of 100, an image of 400 x 200 becomes 200 x 100 and is
        // drawn at x = (100 - 200) / 2 = -50, losing 50 pixels on each side.
        const QPixmap scaled = m_picture.scaled(kNewTeamLogoSize, kNewTeamLogoSize, Qt::KeepAspectRatioByExpanding,
                                                Qt::SmoothTransformation);
        painter.drawPixmap((kNewTeamLogoSize - scaled.width()) / 2, (kNewTeamLogoSize - scaled.height()) / 2, scaled);
    }

private:
    // Null while a picture is shown; otherwise the avatar on display, a child of this button.
    AppAvatar *m_avatar = nullptr;
    QPixmap m_picture;
    LogoFocusRing *m_ring;
    CameraBadge *m_badge;
};

} // namespace

// `team` selects between editing and creating for the life of the screen. The form must be
// constructed before m_save, whose initialiser already calls actionView() on it.
CreateTeamScreen::CreateTeamScreen(ProviderContainer &container, std::optional<Team> team, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_team(std::move(team))
    , m_pickLogo(&ui::pickImage)
    , m_form(new ui::Form)
    , m_save(this, m_form->actionView())
    , m_prepareLogo(this,
                    {.setBusy = [this](bool busy) { m_form->setBusy(busy); },
                     .showError =
                         [this](const QString &error) {
                             // An empty text means there is no error to show, so it must not open
                             // an empty snack bar.
                             if (!error.isEmpty())
                                 ui::showSnack(this, error, true);
                         }})
{
    setTitle(isEditing() ? QStringLiteral("Mettre à jour l'équipe") : QStringLiteral("Créer une équipe"));

    auto *logo = new LogoButton(nullptr);
    // Kept under a more general type, since LogoButton is known only inside this source;
    // renderLogo() casts it back.
    m_logoSlot = logo;
    connect(logo, &QAbstractButton::clicked, this, &CreateTeamScreen::pickLogo);
    m_form->addRow(logo, Qt::AlignHCenter);
    auto *upload = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Téléchargez le logo de votre équipe"));
    upload->setObjectName(QStringLiteral("uploadLogo"));
    connect(upload, &QPushButton::clicked, this, &CreateTeamScreen::pickLogo);
    m_form->addRow(upload, Qt::AlignHCenter);

    m_name = new ui::TextField(QStringLiteral("Nom de l'équipe"));
    m_name->setObjectName(QStringLiteral("teamName"));
    m_name->setPrefixIconName(QStringLiteral("shield"));
    m_name->setMaxLength(text_limits::name);
    m_form->addField(m_name, &requiredTeamText);
    // "nom", like "lieu" below, is the key under which TeamsRepository sends the value, so the two
    // places must change together.
    m_form->setServerField(QStringLiteral("nom"), m_name);
    m_place = new ui::TextField(QStringLiteral("Adresse du siège"));
    m_place->setObjectName(QStringLiteral("teamPlace"));
    m_place->setPrefixIconName(QStringLiteral("place"));
    m_place->setMaxLength(text_limits::place);
    m_form->addField(m_place, &requiredTeamText);
    m_form->setServerField(QStringLiteral("lieu"), m_place);
    // The manager's two names are for display only: they are locked, have no validator, are filled
    // by renderManager() and are not passed to save().
    m_managerFirstName = new ui::TextField(QStringLiteral("Prénom du manager"));
    m_managerFirstName->setObjectName(QStringLiteral("managerFirstName"));
    m_form->addField(m_managerFirstName);
    ui::Form::setLocked(m_managerFirstName, true);
    m_managerLastName = new ui::TextField(QStringLiteral("Nom de famille du manager"));
    m_managerLastName->setObjectName(QStringLiteral("managerLastName"));
    m_form->addField(m_managerLastName);
    ui::Form::setLocked(m_managerLastName, true);
    // An edit has no terms box, so later code has to test m_terms or the mode before using it.
    if (!isEditing()) {
        m_terms = new ui::CheckBox(QStringLiteral("J'ai lu et j'accepte les conditions de création d'équipe"));
        m_terms->setObjectName(QStringLiteral("acceptTerms"));
        m_form->addRow(m_terms);
        // Once the terms are accepted, the message asking for them is out of date.
        connect(m_terms, &QAbstractButton::toggled, this, [this](bool checked) {
            // Only the message about the terms is cleared; any other error on the form stays
            // visible.
            if (checked && m_form->error() == termsMessage)
                m_form->setError({});
        });
    }
    auto *submit = new ui::Button(ui::Button::Kind::Filled,
                                  isEditing() ? QStringLiteral("ENREGISTRER") : QStringLiteral("CRÉER L'ÉQUIPE"));
    submit->setObjectName(QStringLiteral("submitTeam"));
    m_form->setSubmitButton(submit);
    connect(m_form, &ui::Form::submitted, this, &CreateTeamScreen::submit);

    // Filled before textChanged is connected, so the prefilled name does not draw the logo early;
    // the renderLogo() at the end of the constructor does it once.
    if (m_team) {
        m_name->setText(m_team->nom);
        m_place->setText(m_team->lieu.value_or(QString()));
    }
    connect(m_name, &ui::TextField::textChanged, this, [this] {
        // The avatar depends on the typed name and is rebuilt at each change. A picked image does
        // not, so it is left alone.
        if (!m_logo)
            renderLogo();
    });

    auto *icon = new ui::GlyphIcon(QStringLiteral("shield"), 36, [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) {
        return t.brand.onGradient;
    });
    auto *header = new HeroHeader(QStringLiteral("Créer ou mettre à jour votre équipe"),
                                  QStringLiteral("Remplissez les informations de votre équipe."), icon);
    setMaxWidth(kFormWidth);
    addSection(header, AppSpacing::lg);
    addSection(new SurfaceCard(m_form, QMargins(AppSpacing::lg, AppSpacing::lg, AppSpacing::lg, AppSpacing::lg)));

    // The picked logo and the terms count as changes, as the fields do.
    m_form->trackValue([this] { return m_logo ? QVariant(m_logo->filePath()) : QVariant(); });
    if (m_terms)
        m_form->trackValue([this] { return m_terms->isChecked(); });
    askBeforeLeaving([this] { return m_form->isChanged(); });

    // The listener covers later changes of the sign-in state, and the direct call below shows the
    // present one. m_auth must be assigned before that call, because renderManager() reads it.
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { renderManager(); });
    renderManager();
    renderLogo();
}

void CreateTeamScreen::renderManager()
{
    // The names are those of the signed-in user, also when a team is edited. With nobody signed in
    // both fields are emptied, so no earlier user's name stays behind.
    const AppUser *user = signedInUser(m_auth.read());
    m_managerFirstName->setText(user ? user->prenoms.value_or(QString()) : QString());
    m_managerLastName->setText(user ? user->nom.value_or(QString()) : QString());
}

void CreateTeamScreen::renderLogo()
{
    // The cast holds because the constructor stores a LogoButton in m_logoSlot; putting another
    // widget there would break it.
    auto *logo = static_cast<LogoButton *>(m_logoSlot);
    if (m_logo) {
        logo->showPicture(QPixmap(m_logo->filePath()));
        return;
    }
    // An empty name falls back to "Équipe", so the avatar has a text to work with. The team's
    // stored logo is passed along when there is one.
    const QString typed = m_name->text().trimmed();
    logo->showAvatar(new AppAvatar(m_container.read(networkImageLoaderProvider).get(),
                                   m_team ? m_team->logo : std::nullopt,
                                   typed.isEmpty() ? QStringLiteral("Équipe") : typed, kNewTeamLogoSize, true));
}

void CreateTeamScreen::pickLogo()
{
    // Refuses a new image during a save, which already works with the old one, and during the
    // preparation of another.
    if (m_save.isRunning() || m_prepareLogo.isRunning() || !m_pickLogo)
        return;
    const std::optional<QString> path = m_pickLogo(this, ui::ImageSource::Gallery);
    if (!path)
        return;
    // Busy while the picture is prepared; the logo it replaces goes once it is shown.
    m_prepareLogo.run(ui::prepareImageInBackground(*path), [this](ui::PickedImage picked) {
        // Stored before renderLogo(), which chooses between picture and avatar by looking at
        // m_logo.
        m_logo = std::move(picked);
        renderLogo();
    });
}

void CreateTeamScreen::submit()
{
    if (m_save.isRunning() || m_prepareLogo.isRunning())
        return;
    // The terms bind only a creation. The check comes before the save starts, so a refusal sends
    // nothing.
    if (!isEditing() && !(m_terms && m_terms->isChecked())) {
        m_form->setError(termsMessage);
        return;
    }
    // Stays empty for a new team, which is how save() tells a creation from an edit.
    std::optional<qint64> teamId;
    if (m_team)
        teamId = m_team->id;
    // The texts and the logo are passed by value, so later changes to the fields do not reach a
    // save already running.
    m_save.run(save(&m_container, teamId, m_name->text().trimmed(), m_place->text().trimmed(), m_logo),
               [this](SavedTeam saved) { finish(saved); });
}

// Works on its parameters alone and touches no member of the screen. `logo` lives in the coroutine
// until saveTeam() has ended, so the picked image is held for the whole upload although only its
// path is passed on.
QCoro::Task<SavedTeam> CreateTeamScreen::save(ProviderContainer *container, std::optional<qint64> teamId, QString nom,
                                              QString lieu, std::optional<ui::PickedImage> logo)
{
    std::optional<QString> logoFile;
    if (logo)
        logoFile = logo->filePath();
    co_return co_await saveTeam(container, teamId, std::move(nom), std::move(lieu), std::move(logoFile));
}

void CreateTeamScreen::finish(const SavedTeam &saved)
{
    // A failed logo does not mean a failed save: the team in `saved` is valid either way. An
    // unexpected kind of failure gets the general message.
    std::optional<QString> logoError;
    if (saved.logoFailure)
        logoError = ui::expectedFailureMessage(saved.logoFailure).value_or(kTeamSaveError);
    if (isEditing()) {
        if (logoError) {
            // The edit is saved; the form stays so that the logo can be sent again.
            m_form->setError(*logoError);
            return;
        }
        Navigation(m_container).pop(saved.team);
        return;
    }
    // An id below 1 marks a team the server does not know yet. With -3 the form closes and hands
    // the team back; with 42 it goes on to that team's page.
    if (saved.team.id < 1) {
        Navigation(m_container).pop(saved.team);
        return;
    }
    // The team exists: its page replaces the form whatever became of the logo, so that the
    // form can never create it a second time.
    if (logoError)
        ui::showSnack(this, *logoError, true);
    // Comes after the snack bar, which is opened from this screen and so has to be requested
    // before the screen is replaced.
    Navigation(m_container).replace(teams_paths::team(saved.team.id));
}

} // namespace kelza
