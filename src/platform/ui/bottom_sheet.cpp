#include "platform/ui/bottom_sheet.h"

#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace kelza::ui {

namespace {

constexpr int kSheetRadius = AppRadius::sheet;
constexpr int kSheetMaxWidth = 640;
constexpr int kHandleSpace = 22;
constexpr int kRiseMs = 200;

QWidget *sheetHostWindow(QWidget *context)
{
    QWidget *window = context->window();
    while (window->parentWidget() && window->windowType() != Qt::Window)
        window = window->parentWidget()->window();
    return window;
}

} // namespace

BottomSheet *BottomSheet::open(QWidget *context, QWidget *content)
{
    return new BottomSheet(sheetHostWindow(context), content);
}

BottomSheet::BottomSheet(QWidget *window, QWidget *content)
    : QWidget(window)
    , m_content(content)
    , m_rise(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    m_content->setParent(this);
    window->installEventFilter(this);
    m_rise->setDuration(kRiseMs);
    m_rise->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_rise, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = value.toReal();
        place();
    });
    connect(m_rise, &QVariantAnimation::finished, this, [this] {
        if (m_closing)
            QWidget::close();
    });
    place();
    show();
    raise();
    setFocus();
    m_rise->setStartValue(0.0);
    m_rise->setEndValue(1.0);
    m_rise->start();
}

QRect BottomSheet::sheetRect(qreal shown) const
{
    const int width = qMin(this->width(), kSheetMaxWidth);
    const QSize hint = m_content->sizeHint();
    const int contentHeight = m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : hint.height();
    const int height = m_fraction > 0 ? int(this->height() * m_fraction)
                                      : qMin(contentHeight + kHandleSpace + 16, this->height() * 9 / 10);
    const int top = this->height() - int(height * shown);
    return {(this->width() - width) / 2, top, width, height};
}

void BottomSheet::place()
{
    setGeometry(parentWidget()->rect());
    const QRect sheet = sheetRect(m_shown);
    m_content->setGeometry(sheet.adjusted(0, kHandleSpace, 0, -16));
    update();
}

void BottomSheet::setHeights(qreal initial, qreal maximum)
{
    m_minFraction = initial;
    m_maxFraction = qMax(initial, maximum);
    m_fraction = initial;
    place();
}

void BottomSheet::done(const QVariant &result)
{
    if (m_closing)
        return;
    m_closing = true;
    Q_EMIT finished(result);
    m_rise->stop();
    m_rise->setStartValue(m_shown);
    m_rise->setEndValue(0.0);
    m_rise->start();
}

void BottomSheet::paintEvent(QPaintEvent *)
{
    const ThemeData &t = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), withAlpha(t.colorScheme.shadow, int(130 * m_shown)));
    const QRect sheet = sheetRect(m_shown);
    painter.setPen(Qt::NoPen);
    painter.setBrush(t.colorScheme.surface);
    // Rounded at the top only: the bottom corners run past the window's edge.
    painter.drawRoundedRect(sheet.adjusted(0, 0, 0, kSheetRadius), kSheetRadius, kSheetRadius);
    QRectF handle(0, 0, 32, 4);
    handle.moveCenter(QPointF(sheet.center().x(), sheet.top() + kHandleSpace / 2.0));
    painter.setBrush(withAlpha(t.colorScheme.onSurfaceVariant, 100));
    painter.drawRoundedRect(handle, 2, 2);
}

void BottomSheet::mousePressEvent(QMouseEvent *event)
{
    const QRect sheet = sheetRect(m_shown);
    const QPoint point = event->position().toPoint();
    if (!sheet.contains(point))
        done();
    else if (m_fraction > 0 && point.y() < sheet.top() + kHandleSpace)
        m_dragging = true;
}

void BottomSheet::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || height() <= 0)
        return;
    const qreal fraction = qreal(height() - event->position().y()) / height();
    m_fraction = qBound(m_minFraction, fraction, m_maxFraction);
    place();
}

void BottomSheet::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

bool BottomSheet::focusNextPrevChild(bool next)
{
    // The keyboard stays in the sheet: Tab and Shift+Tab go round its controls that show.
    QList<QWidget *> controls;
    for (QWidget *widget = m_content->nextInFocusChain(); widget != m_content; widget = widget->nextInFocusChain()) {
        if (!m_content->isAncestorOf(widget))
            continue;
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(this))
            controls.append(widget);
    }
    if (m_content->focusPolicy() & Qt::TabFocus)
        controls.prepend(m_content);
    if (controls.isEmpty())
        return true;
    const qsizetype at = controls.indexOf(QApplication::focusWidget());
    qsizetype to = 0;
    if (at >= 0)
        to = (at + (next ? 1 : controls.size() - 1)) % controls.size();
    else if (!next)
        to = controls.size() - 1;
    controls.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void BottomSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        done();
    else
        QWidget::keyPressEvent(event);
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

} // namespace kelza::ui
