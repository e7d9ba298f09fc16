#include "platform/ui/input_decorator.h"

#include "platform/ui/color_math.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace kelza::ui {

namespace {

constexpr int kInputIconSize = 22;
constexpr int kInputIconGap = 10;
constexpr int kErrorGap = 6;
constexpr int kCounterGap = 12;

qreal lineHeight(const TextStyle &style)
{
    return QFontMetricsF(style.font()).height();
}

} // namespace

InputDecorator::InputDecorator(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);
    onThemeChanged(this, [this] {
        updateGeometry();
        layoutContent();
        update();
    });
}

void InputDecorator::setContent(QWidget *content)
{
    m_content = content;
    m_content->setParent(this);
    m_content->installEventFilter(this);
    setFocusProxy(m_content);
    layoutContent();
}

void InputDecorator::setLabel(const QString &label)
{
    m_label = label;
    updateGeometry();
    refresh();
}

void InputDecorator::setHint(const QString &hint)
{
    m_hint = hint;
    refresh();
}

void InputDecorator::setErrorText(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    updateGeometry();
    lineBelowChanged();
    layoutContent();
    update();
}

void InputDecorator::setMaxLength(int length, LengthLimit::LengthOf lengthOf)
{
    m_limit = LengthLimit(length, std::move(lengthOf));
    followLength();
}

QString InputDecorator::lengthError() const
{
    return m_limit.isSet() ? m_limit.excessText(m_limit.lengthOf(limitedText())) : QString();
}

bool InputDecorator::checkLength()
{
    const QString excess = lengthError();
    if (excess.isEmpty())
        return true;
    setErrorText(excess);
    m_lengthError = excess;
    return false;
}

void InputDecorator::followLength()
{
    if (!m_limit.isSet())
        return;
    const qsizetype length = m_limit.lengthOf(limitedText());
    const QString excess = m_limit.excessText(length);
    if (!excess.isEmpty())
        setErrorText(excess);
    else if (!m_lengthError.isEmpty() && m_error == m_lengthError)
        setErrorText({});
    m_lengthError = excess;
    setCounter(m_limit.counterText(length));
}

void InputDecorator::setCounter(const QString &counter)
{
    if (counter == m_counter)
        return;
    const bool shownBefore = !m_counter.isEmpty();
    m_counter = counter;
    if (shownBefore != !m_counter.isEmpty() || hasError()) {
        updateGeometry();
        lineBelowChanged();
        layoutContent();
    }
    update();
}

int InputDecorator::counterSpace() const
{
    if (m_counter.isEmpty())
        return 0;
    const TextStyle &style = currentTheme().inputDecoration.errorStyle;
    return qCeil(QFontMetricsF(style.font()).horizontalAdvance(m_counter)) + kCounterGap;
}

void InputDecorator::setReservesErrorSpace(bool reserves)
{
    m_reservesErrorSpace = reserves;
    updateGeometry();
}

void InputDecorator::setDense(bool dense)
{
    m_dense = dense;
    updateGeometry();
    layoutContent();
    update();
}

bool InputDecorator::isDense() const
{
    return m_dense || currentTheme().inputDecoration.dense;
}

void InputDecorator::setPrefixIconName(const QString &name)
{
    m_prefixIcon = name;
    layoutContent();
    update();
}

void InputDecorator::setSuffixWidget(QWidget *suffix)
{
    delete m_suffix;
    m_suffix = suffix;
    if (m_suffix) {
        m_suffix->setParent(this);
        m_suffix->setCursor(Qt::ArrowCursor);
        m_suffix->show();
    }
    layoutContent();
}

bool InputDecorator::contentFocused() const
{
    return m_content && m_content->hasFocus();
}

BorderSide InputDecorator::currentBorder() const
{
    const InputDecorationThemeData &d = currentTheme().inputDecoration;
    if (hasError())
        return contentFocused() ? d.focusedErrorBorder : d.errorBorder;
    if (!isEnabled())
        return d.disabledBorder;
    return contentFocused() ? d.focusedBorder : d.border;
}

bool InputDecorator::labelFloats() const
{
    return contentFocused() || hasValue();
}

bool InputDecorator::hintVisible() const
{
    return !m_hint.isEmpty() && !hasValue() && (m_label.isEmpty() || contentFocused());
}

void InputDecorator::refresh()
{
    showHint(hintVisible() ? m_hint : QString());
    update();
}

int InputDecorator::inputHeight() const
{
    const int text = qCeil(lineHeight(currentTheme().textTheme.bodyLarge));
    return m_content ? qMax(text, m_content->sizeHint().height()) : text;
}

int InputDecorator::boxHeight() const
{
    const InputDecorationThemeData &d = currentTheme().inputDecoration;
    const int pad = isDense() ? d.contentPadding.vertical / 2 : d.contentPadding.vertical;
    int height = 2 * pad + inputHeight();
    if (!m_label.isEmpty())
        height += qCeil(lineHeight(d.floatingLabelStyle)) / 2 + 4;
    return height;
}

QRect InputDecorator::boxRect() const
{
    return {0, 0, width(), boxHeight()};
}

int InputDecorator::prefixWidth() const
{
    return m_prefixIcon.isEmpty() ? 0 : kInputIconSize + kInputIconGap;
}

int InputDecorator::errorHeight(int width) const
{
    if (!hasError() && !m_reservesErrorSpace && m_counter.isEmpty())
        return 0;
    const TextStyle &style = currentTheme().inputDecoration.errorStyle;
    const int oneLine = qCeil(lineHeight(style));
    if (!hasError())
        return kErrorGap + oneLine;
    const int textWidth =
        qMax(1, width - 2 * currentTheme().inputDecoration.contentPadding.horizontal - counterSpace());
    const QRectF wrapped = QFontMetricsF(style.font())
                               .boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap | Qt::AlignLeft, m_error);
    return kErrorGap + qMax(oneLine, qCeil(wrapped.height()));
}

QRectF InputDecorator::errorRect() const
{
    const int left = currentTheme().inputDecoration.contentPadding.horizontal;
    const int top = boxHeight() + kErrorGap;
    return {qreal(left), qreal(top), qreal(width() - 2 * left), qreal(height() - top)};
}

int InputDecorator::heightForWidth(int width) const
{
    return boxHeight() + errorHeight(width);
}

QSize InputDecorator::sizeHint() const
{
    const InputDecorationThemeData &d = currentTheme().inputDecoration;
    // The error's lines at the present width: a fixed height that a longer error may still grow.
    const int height = boxHeight() + errorHeight(width());
    const int contentWidth = m_content ? m_content->sizeHint().width() : 120;
    const int suffixWidth = m_suffix ? m_suffix->sizeHint().width() : 0;
    return {2 * d.contentPadding.horizontal + prefixWidth() + contentWidth + suffixWidth, height};
}

QSize InputDecorator::minimumSizeHint() const
{
    return {qMin(sizeHint().width(), 120), sizeHint().height()};
}

void InputDecorator::layoutContent()
{
    if (!m_content)
        return;
    const ThemeData &t = currentTheme();
    const InputDecorationThemeData &d = t.inputDecoration;
    const QRect box = boxRect();
    const int contentHeight = inputHeight();
    const int labelSpace = m_label.isEmpty() ? 0 : qCeil(lineHeight(d.floatingLabelStyle)) / 2 + 4;
    const int top = box.top() + (box.height() - contentHeight + labelSpace) / 2;
    int left = d.contentPadding.horizontal + prefixWidth();
    int right = box.right() - d.contentPadding.horizontal + 1;
    if (m_suffix) {
        const QSize s = m_suffix->sizeHint();
        right = box.right() - d.contentPadding.horizontal / 2 - s.width() + 1;
        m_suffix->setGeometry(right, box.top() + (box.height() - s.height()) / 2, s.width(), s.height());
        right -= 4;
    }
    m_content->setGeometry(left, top, qMax(0, right - left), contentHeight);
}

void InputDecorator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutContent();
    // The error wraps onto another number of lines at the new width.
    if (hasError() && errorHeight(event->size().width()) != errorHeight(event->oldSize().width()))
        updateGeometry();
}

void InputDecorator::mousePressEvent(QMouseEvent *event)
{
    if (m_content)
        m_content->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void InputDecorator::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

bool InputDecorator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        refresh();
    return QWidget::eventFilter(watched, event);
}

void InputDecorator::paintEvent(QPaintEvent *)
{
    const ThemeData &t = currentTheme();
    const InputDecorationThemeData &d = t.inputDecoration;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();

    if (d.filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? d.fillColor : withAlpha(d.fillColor, d.fillColor.alpha() / 2));
        if (d.outline)
            painter.drawRoundedRect(box, d.radius, d.radius);
        else
            painter.drawRect(box);
    }
    const BorderSide border = currentBorder();
    if (border.visible()) {
        const qreal w = border.width;
        painter.setPen(QPen(border.color, w));
        painter.setBrush(Qt::NoBrush);
        if (d.outline) {
            const QRectF line = box.adjusted(w / 2, w / 2, -w / 2, -w / 2);
            painter.drawRoundedRect(line, qMax<qreal>(0, d.radius - w / 2), qMax<qreal>(0, d.radius - w / 2));
        } else {
            painter.drawLine(QPointF(box.left(), box.bottom() - w / 2), QPointF(box.right(), box.bottom() - w / 2));
        }
    }

    const int left = d.contentPadding.horizontal;
    if (!m_prefixIcon.isEmpty()) {
        const QRectF icon(left, box.center().y() - kInputIconSize / 2.0, kInputIconSize, kInputIconSize);
        paintMaterialIcon(painter, icon, m_prefixIcon, t.listTile.iconColor);
    }

    if (!m_label.isEmpty()) {
        const int labelLeft = left + prefixWidth();
        const QColor accent = hasError() ? t.colorScheme.error : contentFocused() ? border.color : QColor();
        if (labelFloats()) {
            TextStyle style = d.floatingLabelStyle;
            if (accent.isValid())
                style.color = accent;
            else if (!isEnabled())
                style.color = withAlpha(style.color, style.color.alpha() / 2);
            painter.setFont(style.font());
            painter.setPen(style.color);
            const QRectF line(labelLeft, d.contentPadding.vertical * 0.6, box.width() - labelLeft - left,
                              lineHeight(style));
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(style.font()).elidedText(m_label, Qt::ElideRight, line.width()));
        } else {
            TextStyle style = d.labelStyle;
            if (hasError())
                style.color = t.colorScheme.error;
            else if (!isEnabled())
                style.color = withAlpha(style.color, style.color.alpha() / 2);
            painter.setFont(style.font());
            painter.setPen(style.color);
            const QRectF line(labelLeft, box.top(), box.width() - labelLeft - left, box.height());
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(style.font()).elidedText(m_label, Qt::ElideRight, line.width()));
        }
    }

    const QRectF below = errorRect();
    if (hasError()) {
        painter.setFont(d.errorStyle.font());
        painter.setPen(d.errorStyle.color);
        painter.drawText(below.adjusted(0, 0, -counterSpace(), 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         m_error);
    }
    if (!m_counter.isEmpty()) {
        const TextStyle counter = d.errorStyle.withColor(t.colorScheme.onSurfaceVariant);
        painter.setFont(counter.font());
        painter.setPen(counter.color);
        painter.drawText(below, Qt::AlignRight | Qt::AlignTop, m_counter);
    }
}

bool checkLengths(const QList<InputDecorator *> &inputs)
{
    bool fit = true;
    for (InputDecorator *input : inputs)
        fit = input->checkLength() && fit;
    return fit;
}

} // namespace kelza::ui
