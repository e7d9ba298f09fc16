#include "platform/ui/button.h"

#include "platform/ui/color_math.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/spinner.h"
#include "platform/ui/theme_manager.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kelza::ui {

namespace {

const char *kindName(Button::Kind kind)
{
    switch (kind) {
    case Button::Kind::Filled:
        return "filled";
    case Button::Kind::Outlined:
        return "outlined";
    case Button::Kind::Text:
        return "text";
    case Button::Kind::Icon:
        return "icon";
    case Button::Kind::Tonal:
        return "tonal";
    }
    return "";
}

} // namespace

Button::Button(Kind kind, const QString &text, QWidget *parent)
    : QPushButton(text, parent)
    , m_kind(kind)
{
    setProperty("kind", QLatin1String(kindName(kind)));
    setCursor(Qt::PointingHandCursor);
    setIconSize(kind == Kind::Icon ? QSize(24, 24) : QSize(18, 18));
}

Button *Button::icon(const QString &iconName, const QString &tooltip, QWidget *parent)
{
    auto *button = new Button(Kind::Icon, {}, parent);
    button->setIconName(iconName);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    return button;
}

const ButtonThemeData *Button::style(const ThemeData &theme) const
{
    switch (m_kind) {
    case Kind::Filled:
        return &theme.filledButton;
    case Kind::Outlined:
        return &theme.outlinedButton;
    case Kind::Text:
        return &theme.textButton;
    case Kind::Icon:
        return nullptr;
    case Kind::Tonal:
        return &theme.tonalButton;
    }
    return nullptr;
}

void Button::setIconName(const QString &name)
{
    if (name.isEmpty()) {
        setIcon(QIcon());
        return;
    }
    if (m_kind == Kind::Icon) {
        setIcon(materialIcon(name, [this](const ThemeData &theme, QIcon::Mode mode, QIcon::State) {
            if (mode == QIcon::Disabled)
                return theme.iconButton.disabledIconColor;
            return m_foreground.isValid() ? m_foreground : theme.iconButton.iconColor;
        }));
        return;
    }
    setIcon(materialIcon(name, [this](const ThemeData &theme, QIcon::Mode mode, QIcon::State) {
        if (m_danger)
            return theme.colorScheme.onError;
        if (m_foreground.isValid())
            return m_foreground;
        const ButtonThemeData *b = style(theme);
        return mode == QIcon::Disabled && !m_busy ? b->disabledForeground : b->foreground;
    }));
}

void Button::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    if (!m_spinner) {
        m_spinner = new SpinnerClock(this);
        connect(m_spinner, &SpinnerClock::tick, this, qOverload<>(&QWidget::update));
    }
    m_spinner->setRunning(busy);
    update();
}

void Button::setContentColors(const QColor &foreground, const QColor &outline)
{
    m_foreground = foreground;
    m_outline = outline;
    // A button's own rule wins over the application's style sheet.
    setStyleSheet(foreground.isValid() ? QStringLiteral("QPushButton { color: rgba(%1, %2, %3, %4); }")
                                             .arg(foreground.red())
                                             .arg(foreground.green())
                                             .arg(foreground.blue())
                                             .arg(foreground.alpha())
                                       : QString());
    update();
}

void Button::setDanger(bool danger)
{
    m_danger = danger && m_kind == Kind::Filled;
    update();
}

void Button::paintDanger(const ThemeData &theme)
{
    const ButtonThemeData &b = theme.filledButton;
    const QColor error = theme.colorScheme.error;
    QColor background = isEnabled() || m_busy ? error : withAlpha(error, b.disabledBackground.alpha());
    if (isDown())
        background = blend(background, b.overlay);
    else if (underMouse() && isEnabled())
        background = blend(background, withAlpha(b.overlay, b.overlay.alpha() / 2));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const qreal radius = qMin(b.radius, box.height() / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(box, radius, radius);
    const QColor content = theme.colorScheme.onError;
    if (m_busy) {
        QRectF spot(0, 0, 18, 18);
        spot.moveCenter(box.center());
        paintSpinner(painter, spot, content, m_spinner->angle());
        return;
    }
    const QFont font = b.textStyle.font();
    const QFontMetricsF metrics(font);
    const bool hasIcon = !QPushButton::icon().isNull();
    const qreal gap = hasIcon ? 8 : 0;
    const qreal width = metrics.horizontalAdvance(text()) + (hasIcon ? iconSize().width() + gap : 0);
    qreal x = box.center().x() - width / 2;
    if (hasIcon) {
        const QRectF spot(x, box.center().y() - iconSize().height() / 2.0, iconSize().width(), iconSize().height());
        QPushButton::icon().paint(&painter, spot.toRect(), Qt::AlignCenter, QIcon::Active);
        x += iconSize().width() + gap;
    }
    painter.setFont(font);
    painter.setPen(content);
    painter.drawText(QRectF(x, box.top(), box.right() - x, box.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void Button::paintEvent(QPaintEvent *event)
{
    const ThemeData &theme = currentTheme();
    const ButtonThemeData *b = style(theme);
    if (m_danger) {
        paintDanger(theme);
        if (hasFocus() && m_focusRingShown)
            paintFocusRing(theme);
        return;
    }
    if (!m_busy) {
        // The style's own focus rectangle is a hard square: the ring below replaces it.
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.state &= ~QStyle::State_HasFocus;
        painter.drawControl(QStyle::CE_PushButton, option);
    } else {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        option.icon = QIcon();
        painter.drawControl(QStyle::CE_PushButton, option);
        const int side = m_kind == Kind::Icon ? 20 : 18;
        QRectF spot(0, 0, side, side);
        spot.moveCenter(QRectF(rect()).center());
        const QColor color = m_foreground.isValid() ? m_foreground : b ? b->foreground : theme.iconButton.iconColor;
        paintSpinner(painter, spot, color, m_spinner->angle());
    }
    // The outline is painted here: the style sheet only knows whole-pixel borders.
    if (b && b->border.visible()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal w = b->border.width;
        const QRectF box = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
        const qreal radius = qMin(b->radius, box.height() / 2);
        const QColor outline = m_outline.isValid() ? m_outline : b->border.color;
        painter.setPen(QPen(isEnabled() || m_busy ? outline : withAlpha(outline, 31), w));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, radius, radius);
    }
    if (hasFocus() && m_focusRingShown)
        paintFocusRing(theme);
}

void Button::paintFocusRing(const ThemeData &theme)
{
    // Main text colour: navy on the light theme, white on the dark one; it stands out on the
    // green of a filled button as on a page.
    QPainter painter(this);
    const ButtonThemeData *b = style(theme);
    const qreal height = rect().height() - 2; // inside the ring's width
    const qreal radius = m_kind == Kind::Icon || !b ? height / 2 : qMin(b->radius, height / 2);
    ui::paintFocusRing(painter, rect(), radius);
}

void Button::focusInEvent(QFocusEvent *event)
{
    // Only a focus reached from the keyboard shows the ring, as in every desktop toolkit.
    m_focusRingShown = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::ShortcutFocusReason;
    QPushButton::focusInEvent(event);
}

} // namespace kelza::ui
