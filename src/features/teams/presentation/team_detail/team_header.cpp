/*
 * Paints a team's identity on the brand gradient and gives the owner a button to edit the team and
 * one to replace its logo. TeamHeader lays everything out once, in its constructor, from the team
 * and relation it receives, so a changed team needs a new header. LogoUploadButton picks a
 * picture, prepares it, sends it and then invalidates the team's providers. The new logo reaches
 * the screen through those providers, not from the button.
 */
#include "features/teams/presentation/team_detail/team_header.h"

#include "features/teams/application/teams_providers.h"
#include "features/teams/data/teams_repository.h"
#include "features/teams/presentation/team_detail/team_logo_picker.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"
#include "shared/paths/teams_paths.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/brand_gradient.h"
#include "shared/widgets/follow_button.h"
#include "shared/widgets/status_badge.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kHeaderLogoSize = AppAvatarSize::banner;
constexpr int kCameraSize = 30; // kit: allow the camera button over the logo
constexpr int kCameraOverlap = AppSpacing::chip;
constexpr qreal kTeamHeaderRadius = AppRadius::hero;

// The style is a pointer to a member of the text theme, so it is looked up in whichever theme the
// picker is called with. A weight of 0 keeps the style's own weight: the name asks for 800, while
// the place passes 0 and an alpha of 210 to look fainter.
ui::TextStylePicker onHeaderGradient(ui::TextStyle ui::TextTheme::*style, int weight = 0, int alpha = 255)
{
    return [style, weight, alpha](const ui::ThemeData &t) {
        ui::TextStyle s = (t.textTheme.*style).withColor(ui::withAlpha(t.brand.onGradient, alpha));
        return weight > 0 ? s.withWeight(weight) : s;
    };
}

QColor whiteOnGradient(const ui::ThemeData &theme, QIcon::Mode, QIcon::State)
{
    return theme.brand.onGradient;
}

} // namespace

// The upload reports back through two callbacks: its busy state goes to the camera button, a
// failure to a snack.
LogoUploadButton::LogoUploadButton(ProviderContainer &container, qint64 teamId, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_teamId(teamId)
    , m_button(ui::Button::icon(QStringLiteral("photo_camera"), QStringLiteral("Changer le logo"), this))
    , m_upload(this,
               {.setBusy = [this](bool busy) { m_button->setBusy(busy); },
                .showError = [this](const QString &error) { showErrorSnack(this, error); }})
{
    setObjectName(QStringLiteral("logoUploadButton"));
    setFixedSize(kCameraSize, kCameraSize);
    m_button->setFixedSize(kCameraSize, kCameraSize);
    m_button->setIconSize(QSize(16, 16));
    // Replaces the icon set by the factory with one drawn in the colour meant for the gradient.
    m_button->setIcon(ui::materialIcon(QStringLiteral("photo_camera"), &whiteOnGradient));
    m_button->setColors({.foreground = [](const ui::ThemeData &t) { return t.brand.onGradient; }});
    connect(m_button, &QPushButton::clicked, this, &LogoUploadButton::pickAndUpload);
}

void LogoUploadButton::paintEvent(QPaintEvent *)
{
    // The small green disc under the camera (or the progress ring).
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ui::currentTheme().brand.onGradient, 2));
    painter.setBrush(ui::currentTheme().status.success);
    // The pen is 2 wide and centred on the outline, so half of it falls outside the ellipse. Inset
    // by 1 on each side, the 28 wide ellipse plus that outer half fills the 30 wide button without
    // being cut.
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void LogoUploadButton::pickAndUpload()
{
    // A click during an upload is ignored, so the picker does not open again and two uploads do
    // not overlap.
    if (m_upload.isRunning())
        return;
    const std::shared_ptr<ui::ImagePicker> picker = m_container.read(teamLogoPickerProvider);
    const std::optional<QString> path = (*picker)(window(), ui::ImageSource::Gallery);
    // No path means no picture was chosen; nothing has turned busy yet, so there is nothing to
    // undo.
    if (!path)
        return;
    // Busy from here: the picture is prepared, then sent.
    m_upload.run(upload(m_container.read(teamsRepositoryProvider), &m_container, m_teamId, *path));
}

// Works on its parameters alone: the shared repository and the path are kept in the coroutine
// across each wait, and the button is not touched. The container is a plain pointer and must
// outlive the upload.
QCoro::Task<> LogoUploadButton::upload(std::shared_ptr<TeamsRepository> repository, ProviderContainer *container,
                                       qint64 teamId, QString sourcePath)
{
    // The prepared copy goes with `logo`, sent or not.
    const ui::PickedImage logo = co_await ui::prepareImageInBackground(std::move(sourcePath));
    co_await repository->uploadLogo(teamId, logo.filePath());
    // Reached only after the upload went through, since an exception from either wait leaves the
    // coroutine earlier. Both the team's detail and the list are invalidated, so neither keeps the
    // former logo.
    container->invalidate(teamDetailProvider(teamId));
    container->invalidate(teamsListProvider);
}

// The relation decides the extras: the owner gets the camera and edit buttons, and showsFollow
// adds the follow button with its note. A missing place, owner or points text leaves out its row
// or badge.
TeamHeader::TeamHeader(ProviderContainer &container, const Team &team, const TeamRelation &relation, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("teamHeader"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpacing::lg, AppSpacing::lg, AppSpacing::lg, AppSpacing::lg);
    column->setSpacing(AppSpacing::form);

    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpacing::md);
    auto *logoHolder = new QWidget(this);
    // Room for the logo plus the part of the camera that sticks out. With a logo of 100 and an
    // overlap of 8, for example, the holder is 100 + 30 - 8 = 122 and the camera, placed at 92,
    // ends exactly at 122.
    logoHolder->setFixedSize(kHeaderLogoSize + kCameraSize - kCameraOverlap,
                             kHeaderLogoSize + kCameraSize - kCameraOverlap);
    const std::shared_ptr<media::NetworkImageLoader> loader = container.read(networkImageLoaderProvider);
    auto *logo = new AppAvatar(
        loader.get(), team.logo, team.nom, kHeaderLogoSize, true,
        [](const ui::ThemeData &t) {
            return ui::BorderSide{ui::withAlpha(t.brand.onGradient, 120), 3};
        },
        logoHolder);
    logo->setObjectName(QStringLiteral("teamLogo"));
    logo->setGeometry(0, 0, kHeaderLogoSize, kHeaderLogoSize);
    if (relation.owner) {
        auto *camera = new LogoUploadButton(container, team.id, logoHolder);
        camera->move(kHeaderLogoSize - kCameraOverlap, kHeaderLogoSize - kCameraOverlap);
        camera->raise();
    }
    row->addWidget(logoHolder, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::xxs);
    auto *name = new ui::Label(team.nom, onHeaderGradient(&ui::TextTheme::headlineSmall, 800), this);
    name->setObjectName(QStringLiteral("teamName"));
    name->setWordWrap(true);
    texts->addWidget(name);
    if (team.lieu) {
        auto *place = new QHBoxLayout;
        place->setSpacing(AppSpacing::xxs);
        place->addWidget(new ui::GlyphIcon(
            QStringLiteral("place"), 16,
            [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return ui::withAlpha(t.brand.onGradient, 210); },
            this));
        auto *placeLabel = new ui::Label(*team.lieu, onHeaderGradient(&ui::TextTheme::bodyMedium, 0, 210), this);
        placeLabel->setObjectName(QStringLiteral("teamPlace"));
        place->addWidget(placeLabel, 1);
        texts->addLayout(place);
    }
    if (team.owner) {
        auto *owner = new ui::Label(QStringLiteral("Responsable : ") + team.owner->fullName(),
                                    onHeaderGradient(&ui::TextTheme::bodyMedium, 0, 210), this);
        owner->setObjectName(QStringLiteral("teamOwner"));
        owner->setWordWrap(true);
        texts->addWidget(owner);
    }
    // Keeps the texts at the top when the logo beside them is taller.
    texts->addStretch(1);
    row->addLayout(texts, 1);
    // The click handler holds its own copy of the team, as the constructor's reference may be gone
    // by then. A later version of the team comes with a new header.
    if (relation.owner) {
        ui::Button *edit =
            ui::Button::icon(QStringLiteral("edit"), QStringLiteral("Mise à jour des informations"), this);
        edit->setObjectName(QStringLiteral("editTeamButton"));
        edit->setToolTip(QStringLiteral("Mise à jour des informations"));
        edit->setIcon(ui::materialIcon(QStringLiteral("edit"), &whiteOnGradient));
        // The team's form, given the team to edit.
        connect(edit, &QPushButton::clicked, this,
                [container = &container, team] { Navigation(*container).open(teams_paths::create(), team); });
        row->addWidget(edit, 0, Qt::AlignTop);
    }
    column->addLayout(row);

    auto *badges = new QWidget(this);
    badges->setObjectName(QStringLiteral("teamBadges"));
    auto *wrap = new ui::WrapLayout(AppSpacing::xs, AppSpacing::chip, badges);
    wrap->setContentsMargins(0, 0, 0, 0);
    const auto white = [](const ui::ThemeData &t) { return t.brand.onGradient; };
    wrap->addWidget(new StatusBadge(headerMembersText(team), white, QStringLiteral("groups"), false, badges));
    // The members and competitions badges are unconditional; this one sits between them only when
    // there is a text for the points.
    if (const std::optional<QString> points = headerPointsText(team))
        wrap->addWidget(new StatusBadge(*points, white, QStringLiteral("star"), false, badges));
    wrap->addWidget(
        new StatusBadge(headerCompetitionsText(team), white, QStringLiteral("emoji_events"), false, badges));
    column->addWidget(badges);

    if (relation.showsFollow) {
        column->addWidget(new FollowButton(container, QStringLiteral("equipes"), team.id,
                                           QStringLiteral("Suivre cette équipe"),
                                           QStringLiteral("Ne plus suivre cette équipe"), true, this));
        auto *note = new ui::Label(QStringLiteral("Suivre cette équipe vous permet d'être informé(e) de toutes les "
                                                  "activités et événements en son sein."),
                                   onHeaderGradient(&ui::TextTheme::bodySmall, 0, 200), this);
        note->setWordWrap(true);
        column->addWidget(note);
    }
}

// Searches the whole header rather than the badge row alone, so a StatusBadge placed anywhere else
// under it would be listed too.
QStringList TeamHeader::badgeTexts() const
{
    QStringList texts;
    for (const StatusBadge *badge : findChildren<StatusBadge *>())
        texts.append(badge->label());
    return texts;
}

// The gradient is computed from the current rectangle at each paint, so it follows a resize. The
// corners outside the rounded path stay unpainted.
void TeamHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kTeamHeaderRadius, kTeamHeaderRadius);
    painter.fillPath(path, brandGradient(QRectF(rect())));
}

} // namespace kelza
