#include "platform/ui/snack_bar.h"

#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace kelza::ui {

namespace {

constexpr int kSnackMargin = 16;
constexpr int kMaxFloatingWidth = 560;
constexpr int kPaddingH = 16;
constexpr int kSnackPaddingV = 14;
// The edge is the text colour at this opacity: on the navy bar it stands at more than 3:1
// from the bar, so the bar's outline shows even on a navy page.
constexpr int kEdgeAlpha = 110;

// The window that outlives the pages and dialogs shown in it.
QWidget *snackHostWindow(QWidget *context)
{
    QWidget *window = context->window();
    while (window->parentWidget() && window->windowType() != Qt::Window)
        window = window->parentWidget()->window();
    return window;
}

} // namespace

SnackBar::SnackBar(const QString &message, bool error, QWidget *window)
    : QWidget(window)
    , m_message(message)
    , m_error(error)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(message);
    onThemeChanged(this, &SnackBar::place);
}

QRect SnackBar::textRect(int width) const
{
    const QFontMetrics metrics(currentTheme().snackBar.contentStyle.font());
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, width - 2 * kPaddingH, 10000), Qt::TextWordWrap | Qt::AlignLeft, m_message);
    return {kPaddingH, kSnackPaddingV, width - 2 * kPaddingH, bounds.height()};
}

QColor SnackBar::background() const
{
    const ThemeData &theme = currentTheme();
    return m_error ? theme.snackBar.errorBackground : theme.snackBar.background;
}

QColor SnackBar::foreground() const
{
    const ThemeData &theme = currentTheme();
    return m_error ? theme.colorScheme.onError : theme.snackBar.contentStyle.color;
}

QColor SnackBar::edge() const
{
    return withAlpha(foreground(), kEdgeAlpha);
}

void SnackBar::place()
{
    QWidget *window = parentWidget();
    const bool floating = currentTheme().snackBar.floating;
    const int margin = floating ? kSnackMargin : 0;
    const int width = floating ? qMin(window->width() - 2 * margin, kMaxFloatingWidth) : window->width();
    const int height = textRect(width).height() + 2 * kSnackPaddingV;
    const QRect area((window->width() - width) / 2, window->height() - margin - height, width, height);
    setGeometry(area);
    raise();
    update();
}

void SnackBar::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = currentTheme();
    const SnackBarThemeData &s = theme.snackBar;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setPen(QPen(edge(), 1));
    painter.setBrush(background());
    const qreal radius = s.floating ? s.radius : 0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.setFont(s.contentStyle.font());
    // On the error background the text takes the scheme's colour for text on errors.
    painter.setPen(foreground());
    painter.drawText(textRect(width()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, m_message);
}

SnackBarHost::SnackBarHost(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

SnackBarHost *SnackBarHost::of(QWidget *context)
{
    QWidget *window = snackHostWindow(context);
    if (auto *host = window->findChild<SnackBarHost *>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new SnackBarHost(window);
}

SnackBar *SnackBarHost::show(const QString &message, bool error, std::chrono::milliseconds duration)
{
    hideCurrent();
    m_current = new SnackBar(message, error, m_window);
    m_current->place();
    m_current->show();
    QTimer::singleShot(duration, m_current.data(), &QWidget::close);
    return m_current;
}

void SnackBarHost::hideCurrent()
{
    if (m_current)
        m_current->close();
    m_current = nullptr;
}

bool SnackBarHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize && m_current)
        m_current->place();
    return QObject::eventFilter(watched, event);
}

SnackBar *showSnack(QWidget *context, const QString &message, bool error, std::chrono::milliseconds duration)
{
    return SnackBarHost::of(context)->show(message, error, duration);
}

} // namespace kelza::ui
