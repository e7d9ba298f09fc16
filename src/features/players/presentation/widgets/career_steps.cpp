/*
 * Builds the rows of a career: a base row lays out a leading widget, a title, an optional subtitle
 * and a trailing widget, and two subclasses fill it for a team post and for a match event. They
 * compute these parts through free and static functions while calling the base constructor, as
 * their own members do not exist yet. A pressable row highlights itself and emits `pressed` on a
 * click or a key, which the team row answers with the team's id. The event row is never pressable
 * and leads to its match through a button.
 */
#include "features/players/presentation/widgets/career_steps.h"

#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_badge.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza {

namespace {

const QString kSeparator = QStringLiteral(" · ");
// Used for both the avatar and the tile, so the titles of all rows start at the same distance from
// the edge.
constexpr int kLeadingSize = AppAvatarSize::xxl;
constexpr int kStepTileAlpha = 28;
constexpr int kStepHoverAlpha = 10;

// A rounded square tinted with `color` holding the glyph `icon` in that colour.
class CareerEventTile : public QWidget
{
public:
    CareerEventTile(QString icon, QColor color, QWidget *parent)
        : QWidget(parent)
        , m_icon(std::move(icon))
        , m_color(std::move(color))
    {
        setFixedSize(kLeadingSize, kLeadingSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::withAlpha(m_color, kStepTileAlpha));
        const QRectF box(rect());
        painter.drawRoundedRect(box, 12, 12);
        // The glyph is inset by 11 pixels on each side, so its box measures kLeadingSize less 22.
        ui::paintMaterialIcon(painter, box.adjusted(11, 11, -11, -11), m_icon, m_color);
    }

private:
    QString m_icon;
    QColor m_color;
};

QString dateText(const std::optional<QString> &date)
{
    return football_constants::formatDateFr(date);
}

// A post held outside any team (an honorary post): no team to show.
bool withoutTeam(const PlayerPosition &position)
{
    // Both have to be missing. A post with a team name but no id still shows that team, and one
    // with an id but no name shows as "Équipe".
    return !position.idEquipe && !position.teamName;
}

// The team's avatar, or for a post without a team the post's badge.
QWidget *teamLeading(const PlayerPosition &position, media::NetworkImageLoader *imageLoader)
{
    // Either widget is made without a parent; the CareerStepRow constructor adopts it.
    if (withoutTeam(position))
        return new CareerEventTile(QStringLiteral("workspace_premium"), ui::currentTheme().colorScheme.primary,
                                   nullptr);
    return new AppAvatar(imageLoader, position.teamLogo, position.teamName.value_or(QStringLiteral("Équipe")),
                         kLeadingSize, true);
}

// The team's name, or for a post without a team the post itself.
QString teamTitle(const PlayerPosition &position)
{
    if (withoutTeam(position))
        return position.poste.value_or(QStringLiteral("Poste"));
    return position.teamName.value_or(QStringLiteral("Équipe"));
}

} // namespace

// Takes ownership of `leading` and `trailing` by making them children of the row; either may be
// null and then takes no room.
CareerStepRow::CareerStepRow(QWidget *leading, const QString &title, const QString &subtitle, QWidget *trailing,
                             bool pressable, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_subtitle(subtitle)
    , m_pressable(pressable)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpacing::xs, AppSpacing::xs, AppSpacing::xs, AppSpacing::xs);
    row->setSpacing(AppSpacing::sm);
    if (leading) {
        leading->setParent(this);
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::hair);
    auto *titleLabel = new ElidedLabel(
        title, [](const ui::ThemeData &t) { return t.listTile.titleStyle.withColor(t.colorScheme.onSurface); }, this);
    titleLabel->setObjectName(QStringLiteral("stepTitle"));
    texts->addWidget(titleLabel);
    // An empty subtitle gets no label at all, so it leaves neither a blank line nor the spacing
    // above it.
    if (!subtitle.isEmpty()) {
        auto *subtitleLabel = new ElidedLabel(
            subtitle, [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, this);
        subtitleLabel->setObjectName(QStringLiteral("stepSubtitle"));
        texts->addWidget(subtitleLabel);
    }
    row->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    // WA_Hover makes Qt repaint the row when the pointer enters or leaves, without which the
    // highlight would not follow it. The focus policy lets the row be reached with Tab, as
    // keyPressEvent only runs on the widget with the focus.
    if (m_pressable) {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
}

void CareerStepRow::paintEvent(QPaintEvent *)
{
    // The focus counts like the pointer, so that someone using the keyboard sees which row Return
    // would open.
    if (!m_pressable || (!underMouse() && !hasFocus()))
        return;
    const ui::ThemeData &theme = ui::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::withAlpha(theme.colorScheme.onSurface, kStepHoverAlpha));
    painter.drawRoundedRect(QRectF(rect()), theme.listTile.radius, theme.listTile.radius);
}

void CareerStepRow::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Qt keeps sending mouse events to the widget where the button went down, so the release can
    // happen outside the row. Testing the position lets the user cancel by dragging away.
    if (m_pressable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT pressed();
}

void CareerStepRow::keyPressEvent(QKeyEvent *event)
{
    const bool activate =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (m_pressable && activate) {
        Q_EMIT pressed();
        return;
    }
    // Other keys, and all keys on a row that is not pressable, go to the base class, which leaves
    // them to the parent.
    QWidget::keyPressEvent(event);
}

TeamStep::TeamStep(const PlayerPosition &position, media::NetworkImageLoader *imageLoader,
                   std::function<void(qint64)> openTeam, QWidget *parent)
    : CareerStepRow(teamLeading(position, imageLoader), teamTitle(position), subtitleOf(position),
                    position.statut != 1
                        ? new StatusBadge(QStringLiteral("Inactif"),
                                          [](const ui::ThemeData &t) { return t.textTheme.bodySmall.color; })
                        : nullptr,
                    position.idEquipe.has_value(), parent)
    , m_inactive(position.statut != 1)
{
    setObjectName(QStringLiteral("teamStep"));
    if (position.idEquipe && openTeam) {
        // Copied out of the optional because the handler outlives the reference to the position.
        const qint64 teamId = *position.idEquipe;
        connect(this, &CareerStepRow::pressed, this, [openTeam = std::move(openTeam), teamId] { openTeam(teamId); });
    }
}

QString TeamStep::subtitleOf(const PlayerPosition &position)
{
    // Only the parts that exist are joined, so no separator is left dangling: a post and a
    // category without a date give "post · category". With no part the text is empty and the row
    // drops its second line.
    QStringList parts;
    // A post without a team is the title already.
    if (position.poste && !withoutTeam(position))
        parts.append(*position.poste);
    if (position.categorie)
        parts.append(*position.categorie);
    if (position.createdAt)
        parts.append(QStringLiteral("depuis le ") + dateText(position.createdAt));
    return parts.join(kSeparator);
}

EventStep::EventStep(const GameEventItem &event, std::function<void(qint64)> openMatch, QWidget *parent)
    : CareerStepRow(new CareerEventTile(football_constants::gameEventIcon(event.jeu),
                                        football_constants::gameEventColor(event.jeu), nullptr),
                    event.jeu, subtitleOf(event),
                    event.idMatch ? new ui::Button(ui::Button::Kind::Text, QStringLiteral("Voir le match")) : nullptr,
                    false, parent)
{
    setObjectName(QStringLiteral("eventStep"));
    // Without a match the base row was given no trailing widget, so there is no button to connect.
    if (!event.idMatch)
        return;
    // The button was created inside the call to the base constructor, which kept no pointer for
    // this class; by now it is a child of the row and can be looked up.
    m_matchButton = findChild<ui::Button *>();
    const qint64 matchId = *event.idMatch;
    // The callback is tested at the click, since calling an empty std::function throws.
    connect(m_matchButton, &QPushButton::clicked, this, [openMatch = std::move(openMatch), matchId] {
        if (openMatch)
            openMatch(matchId);
    });
}

QString EventStep::subtitleOf(const GameEventItem &event)
{
    QStringList parts;
    if (event.teamName)
        parts.append(*event.teamName);
    // The time is a text that gets a minute mark: "67" becomes "67'".
    if (event.temps)
        parts.append(*event.temps + QLatin1Char('\''));
    if (event.createdAt)
        parts.append(dateText(event.createdAt));
    return parts.join(kSeparator);
}

} // namespace kelza
