#include "platform/ui/section_tabs.h"

#include "platform/ui/focus_ring.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/sideways_scroll.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

namespace kelza::ui {

namespace {

constexpr int kSectionIconSize = 18;
constexpr int kSectionUnderline = 3;
constexpr int kSectionPadding = 14;
constexpr int kCompactSectionPadding = 10;

TextStyle sectionLabelStyle(const ThemeData &t, bool current)
{
    return t.textTheme.titleSmall.withWeight(current ? QFont::Bold : QFont::DemiBold);
}

} // namespace

SectionTabButton::SectionTabButton(const QString &icon, const QString &label, bool current, QWidget *parent)
    : PressableButton(parent)
    , m_icon(icon)
    , m_current(current)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    onThemeChanged(this, [this] { updateGeometry(); });
}

void SectionTabButton::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    updateGeometry();
    update();
}

int SectionTabButton::padding() const
{
    return m_compact ? kCompactSectionPadding : kSectionPadding;
}

int SectionTabButton::glyphWidth() const
{
    return m_compact ? 0 : kSectionIconSize + AppSpacing::xs;
}

int SectionTabButton::roomyWidth() const
{
    const int compactWidth = sizeHint().width() - 2 * padding() - glyphWidth();
    return compactWidth + 2 * kSectionPadding + kSectionIconSize + AppSpacing::xs;
}

QSize SectionTabButton::sizeHint() const
{
    const QFontMetricsF metrics(sectionLabelStyle(currentTheme(), true).font());
    const int labelWidth = qCeil(metrics.horizontalAdvance(text()));
    const int height = qMax(kSectionIconSize, qCeil(metrics.height()));
    // The height stays that of the roomy tab: the bar does not move when its tabs draw closer.
    return {2 * padding() + glyphWidth() + labelWidth, 2 * kSectionPadding + height + kSectionUnderline};
}

void SectionTabButton::paintEvent(QPaintEvent *)
{
    const ThemeData &t = currentTheme();
    const QColor color = m_current ? t.colorScheme.primary : t.colorScheme.onSurfaceVariant;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() && !m_current) {
        QColor hover = t.colorScheme.primary;
        hover.setAlphaF(0.06);
        painter.fillRect(rect(), hover);
    }
    const int middle = (height() - kSectionUnderline) / 2;
    if (!m_compact) {
        const QRectF icon(padding(), middle - kSectionIconSize / 2.0, kSectionIconSize, kSectionIconSize);
        paintMaterialIcon(painter, icon, m_icon, color);
    }
    const TextStyle style = sectionLabelStyle(t, m_current);
    painter.setFont(style.font());
    painter.setPen(color);
    const int left = padding() + glyphWidth();
    const QRectF label(left, 0, width() - left - padding(), height() - kSectionUnderline);
    painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (m_current)
        painter.fillRect(QRectF(0, height() - kSectionUnderline, width(), kSectionUnderline), color);
    if (showsKeyboardFocus(*this))
        paintFocusRing(painter, QRectF(rect()), AppRadius::sm);
}

SectionTabs::SectionTabs(const QList<SectionTab> &sections, int current, QWidget *parent)
    : QWidget(parent)
    , m_current(current)
{
    setObjectName(QStringLiteral("sectionTabs"));
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(AppSpacing::sm, 0, AppSpacing::sm, 0);
    layout->setSpacing(0);
    for (int index = 0; index < sections.size(); ++index) {
        auto *button = new SectionTabButton(sections[index].icon, sections[index].label, index == current, row);
        connect(button, &QAbstractButton::clicked, this, [this, index] {
            if (index != m_current)
                Q_EMIT chosen(index);
        });
        layout->addWidget(button);
        m_buttons << button;
    }
    layout->addStretch(1);
    m_scroll = new SidewaysScroll(row, this);
    auto *outer = new QVBoxLayout(this);
    // The rule under the row.
    outer->setContentsMargins(0, 0, 0, 1);
    outer->setSpacing(0);
    outer->addWidget(m_scroll);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SectionTabs::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QWidget *current = tab(m_current))
        m_scroll->ensureWidgetVisible(current, 0, 0);
}

void SectionTabs::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitTabs();
}

void SectionTabs::fitTabs()
{
    int roomy = 2 * AppSpacing::sm;
    for (const SectionTabButton *button : std::as_const(m_buttons))
        roomy += button->roomyWidth();
    const bool compact = roomy > width();
    for (SectionTabButton *button : std::as_const(m_buttons))
        button->setCompact(compact);
}

void SectionTabs::paintEvent(QPaintEvent *)
{
    const ThemeData &t = currentTheme();
    QPainter painter(this);
    painter.fillRect(rect(), t.colorScheme.surface);
    painter.fillRect(QRect(0, height() - 1, width(), 1), t.divider.color);
}

} // namespace kelza::ui
