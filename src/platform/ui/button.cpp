#include "platform/ui/button.h"

#include "platform/ui/button_look.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/spinner.h"
#include "platform/ui/theme_manager.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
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
    case Button::Kind::Link:
        return "link";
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
    if (kind == Kind::Link)
        m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    watchKeyboardFocus();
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
    case Kind::Link:
        return &theme.textButton;
    case Kind::Icon:
        return nullptr;
    case Kind::Tonal:
        return &theme.tonalButton;
    }
    return nullptr;
}

QColor Button::foreground(const ThemeData &theme, QIcon::Mode mode) const
{
    const ButtonColors colors = paintColors();
    const bool disabled = mode == QIcon::Disabled && !m_busy;
    if (m_kind == Kind::Icon) {
        if (disabled)
            return theme.iconButton.disabledIconColor;
        return colors.foreground.isNull() ? theme.iconButton.iconColor : colors.foreground(theme);
    }
    const ButtonThemeData *b = style(theme);
    if (!colors.foreground.isNull()) {
        const bool ownFill = !colors.background.isNull() || b->background.alpha() > 0;
        return disabled && !ownFill ? dimmedButtonContent(colors.foreground(theme)) : colors.foreground(theme);
    }
    return disabled ? b->disabledForeground : b->foreground;
}

void Button::setIconName(const QString &name)
{
    if (name.isEmpty()) {
        setIcon(QIcon());
        return;
    }
    setIcon(materialIcon(
        name, [this](const ThemeData &theme, QIcon::Mode mode, QIcon::State) { return foreground(theme, mode); }));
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

void Button::setColors(ButtonColors colors)
{
    m_colors = std::move(colors);
    update();
}

void Button::setContentAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void Button::setDanger(bool danger)
{
    m_danger = danger;
    update();
}

ButtonColors Button::paintColors() const
{
    if (!m_danger)
        return m_colors;
    ButtonColors colors = m_colors;
    const auto error = [](const ThemeData &t) { return t.colorScheme.error; };
    if (m_kind == Kind::Filled || m_kind == Kind::Tonal) {
        if (colors.background.isNull())
            colors.background = error;
        if (colors.foreground.isNull())
            colors.foreground = [](const ThemeData &t) { return t.colorScheme.onError; };
    } else {
        if (colors.foreground.isNull())
            colors.foreground = error;
        if (colors.outline.isNull())
            colors.outline = error;
    }
    return colors;
}

void Button::paintEvent(QPaintEvent *event)
{
    const ThemeData &theme = currentTheme();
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
        paintSpinner(painter, spot, foreground(theme, QIcon::Normal), m_spinner->angle());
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

void Button::changeEvent(QEvent *event)
{
    // A theme's buttons may differ from the last one's in padding and type size.
    if (event->type() == QEvent::PaletteChange)
        updateGeometry();
    QPushButton::changeEvent(event);
}

void Button::focusInEvent(QFocusEvent *event)
{
    // Only a focus reached from the keyboard shows the ring, as in every desktop toolkit.
    m_focusRingShown = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::ShortcutFocusReason;
    QPushButton::focusInEvent(event);
}

bool Button::focusNextPrevChild(bool next)
{
    return keepsFocusWhileDisabled(*this) || QPushButton::focusNextPrevChild(next);
}

void Button::keyPressEvent(QKeyEvent *event)
{
    if (isEnterKey(*event)) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace kelza::ui
