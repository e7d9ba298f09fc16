/*
 * Turns a two-faced card over by animating a number t and drawing still pictures of its faces.
 * setFlipped() grabs the faces, hides the live widgets and lays an overlay on a host widget; the
 * animation then feeds setTurn(), which moves and repaints the overlay, and the overlay calls back
 * paintTurned(). settle() ends the turn by dropping the overlay and showing the live face. A
 * non-null m_overlay means a turn is under way, and painting, resizing and placing depend on it.
 * m_flipped is the side aimed at, m_turn the position reached.
 */
#include "features/players/presentation/widgets/flip_card.h"

#include "platform/ui/color_math.h"
#include "platform/ui/soft_shadow.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace kelza {

namespace {

constexpr qreal kShadowRadius = AppRadius::badge;
constexpr int kShadowSpread = 30;
constexpr int kFlipShadowAlpha = 90;

// The card's shadow: its navy, whatever the theme.
QColor shadowColor()
{
    return ui::withAlpha(ui::currentTheme().brand.gradientMiddle, kFlipShadowAlpha);
}

// The widget under which the turning card may be drawn beyond its box: the viewport of the
// scrolling page holding it, else its window.
QWidget *overlayHost(QWidget *card)
{
    // A scroll area's viewport is its direct child, so the parent of each ancestor is tested; the
    // first match is the innermost viewport, and the overlay is clipped to it.
    for (QWidget *up = card->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<QAbstractScrollArea *>(up->parentWidget()))
            return up;
    return card->window();
}

} // namespace

// Draws the turning card over the page, letting the mouse through.
class FlipCard::TurnOverlay : public QWidget
{
public:
    TurnOverlay(FlipCard *card, QWidget *host)
        : QWidget(host)
        , m_card(card)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
    }

    QPoint m_cardOrigin;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_card)
            return;
        QPainter painter(this);
        m_card->paintTurned(painter, m_cardOrigin);
    }

private:
    // settle() releases the overlay with deleteLater(), so it can briefly outlive the card; the
    // pointer then reads null.
    QPointer<FlipCard> m_card;
};

FlipCard::FlipCard(QWidget *front, QWidget *back, qreal aspectRatio, QWidget *parent)
    : QWidget(parent)
    , m_front(front)
    , m_back(back)
    , m_aspectRatio(aspectRatio)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("flipCard"));
    m_front->setParent(this);
    m_back->setParent(this);
    m_back->hide();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_animation->setDuration(kDurationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setTurn(value.toReal()); });
    // A run stopped before its end does not emit finished(), so reversing a turn midway does not
    // settle the card.
    connect(m_animation, &QAbstractAnimation::finished, this, &FlipCard::settle);
}

FlipCard::~FlipCard()
{
    // The overlay lives under the page, not under the card.
    delete m_overlay;
}

void FlipCard::setFlipped(bool flipped)
{
    if (flipped == m_flipped)
        return;
    m_flipped = flipped;
    const qreal target = flipped ? 1.0 : 0.0;
    // m_turn keeps the last value reached, and the next run starts there. Reversed at t = 0.3, the
    // card goes from 0.3 to 0, still over the full kDurationMs.
    m_animation->stop();
    // Pictures of both faces as they stand, drawn while the card turns.
    if (!m_overlay) {
        m_frontPicture = m_front->grab();
        m_backPicture = m_back->grab();
        m_overlay = new TurnOverlay(this, overlayHost(this));
    }
    // Left visible, the live faces would show flat beneath the turning picture.
    m_front->hide();
    m_back->hide();
    placeOverlay();
    m_overlay->show();
    m_overlay->raise();
    m_animation->setStartValue(m_turn);
    m_animation->setEndValue(target);
    m_animation->start();
    Q_EMIT flippedChanged(flipped);
}

// Stopping a turn midway emits no finished(), so settle() is called by hand, after m_flipped is
// set because it reads it. It runs even when the side is unchanged, which cuts short a turn
// towards that side.
void FlipCard::showSide(bool flipped)
{
    const bool changed = flipped != m_flipped;
    m_animation->stop();
    m_flipped = flipped;
    settle();
    if (changed)
        Q_EMIT flippedChanged(flipped);
}

void FlipCard::setTurn(qreal turn)
{
    m_turn = turn;
    // Placed again at each step, so the overlay follows the card if the page scrolls during the
    // turn.
    placeOverlay();
    if (m_overlay)
        m_overlay->update();
    update();
}

void FlipCard::settle()
{
    m_turn = m_flipped ? 1.0 : 0.0;
    if (m_overlay) {
        // Deletion waits for the event loop, so the overlay is hidden now; clearing the pointer
        // lets paintEvent() draw the resting shadow again.
        m_overlay->hide();
        m_overlay->deleteLater();
    }
    m_overlay = nullptr;
    m_frontPicture = {};
    m_backPicture = {};
    m_front->setVisible(!m_flipped);
    m_back->setVisible(m_flipped);
    update();
}

void FlipCard::placeOverlay()
{
    if (!m_overlay)
        return;
    QWidget *host = m_overlay->parentWidget();
    const QRect card = cardRect();
    // mapTo() needs the host to be an ancestor of the card, or the card itself, as overlayHost()
    // ensures.
    const QPoint origin = mapTo(host, card.topLeft());
    // Room for the near edge, which the perspective draws larger than the card.
    const int room = card.height();
    // A 300 × 200 card gets a 700 × 600 overlay, with its top left corner at (200, 200) inside it.
    m_overlay->setGeometry(QRect(origin, card.size()).adjusted(-room, -room, room, room));
    m_overlay->m_cardOrigin = QPoint(room, room);
}

QRect FlipCard::cardRect() const
{
    return QRect(0, 0, width(), qRound(width() / m_aspectRatio));
}

QTransform FlipCard::turnTransform(qreal t, const QSizeF &size)
{
    // The extra half turn keeps the back from being mirrored: at t = 1 the angle is 2π and the
    // back lies flat. At t = 0.5 the card is edge-on, which hides the change of face.
    const qreal angle = std::numbers::pi * t + (t > 0.5 ? std::numbers::pi : 0.0);
    const qreal c = std::cos(angle);
    const qreal s = std::sin(angle);
    // A turn about the vertical axis through the centre, seen with perspective: a point
    // (x, y) of the card goes to (x cos, y) over w = 1 − 0.0012 × x sin.
    const QTransform turned(c, 0, -kPerspective * s, 0, 1, 0, 0, 0, 1);
    const QPointF centre(size.width() / 2, size.height() / 2);
    // Qt applies the factors from left to right: centre to the origin, turn, move back. For a card
    // 300 wide at t = 0.25, the right edge has w = 1 − 0.0012 × 150 × 0.707 ≈ 0.873 and is drawn
    // about 1.15 times as high.
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * turned *
        QTransform::fromTranslate(centre.x(), centre.y());
}

void FlipCard::paintTurned(QPainter &painter, const QPointF &cardOrigin)
{
    const QRectF card(QPointF(0, 0), QSizeF(cardRect().size()));
    // showsBack() must switch at the same t as turnTransform(), or a face would be drawn mirrored.
    const QPixmap &face = showsBack() ? m_backPicture : m_frontPicture;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(cardOrigin);
    painter.setTransform(turnTransform(m_turn, card.size()), true);
    ui::paintSoftShadow(painter, card, kShadowRadius, shadowColor(), kShadowSpread, kShadowRoom);
    // The source is given in the picture's own pixels, which may be denser than the card's units.
    painter.drawPixmap(card, face, QRectF(face.rect()));
}

int FlipCard::heightForWidth(int width) const
{
    return qRound(width / m_aspectRatio) + kShadowRoom;
}

QSize FlipCard::sizeHint() const
{
    return {340, heightForWidth(340)};
}

void FlipCard::paintEvent(QPaintEvent *)
{
    if (m_overlay)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::paintSoftShadow(painter, QRectF(cardRect()), kShadowRadius, shadowColor(), kShadowSpread, kShadowRoom);
}

void FlipCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The height follows the width (a scrolling page does not ask for height for width).
    if (height() != heightForWidth(width()))
        setFixedHeight(heightForWidth(width()));
    // The faces take their new size before they are grabbed again below. cardRect() depends on the
    // width alone, so the second resize caused by setFixedHeight() gives the same result and then
    // stops.
    m_front->setGeometry(cardRect());
    m_back->setGeometry(cardRect());
    if (m_overlay) {
        m_frontPicture = m_front->grab();
        m_backPicture = m_back->grab();
        placeOverlay();
    }
}

void FlipCard::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // The shadow strip below the card does not react, nor does a release after dragging off the
    // card.
    if (event->button() == Qt::LeftButton && cardRect().contains(event->position().toPoint()))
        toggle();
}

void FlipCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kelza
