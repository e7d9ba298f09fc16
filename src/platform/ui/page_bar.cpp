#include "platform/ui/page_bar.h"

#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/color_math.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kelza::ui {

namespace {

constexpr qint64 kAroundSize = 5;
constexpr qint64 kEndsReach = 2;
constexpr int kButtonGap = 6;
// A spread bar: the least space between the range and the buttons, and between their lines.
constexpr int kSpreadGap = AppSpacing::md;
constexpr int kSpreadLineGap = AppSpacing::xs;

TextStyle smallBarText(const ThemeData &theme)
{
    return theme.textTheme.bodySmall;
}

// The "…" of a gap: large enough for its three dots to read as the page numbers do.
TextStyle gapText(const ThemeData &theme)
{
    return theme.textTheme.titleMedium.withWeight(700).withColor(theme.colorScheme.onSurface);
}

// A boxed button: at least 36 pixels square, 8 pixels of space beside its number, 2 round it.
constexpr int kBoxSide = 36;
constexpr int kBoxPadding = AppSpacing::xs;
constexpr int kBoxMargin = AppSpacing::hair;
constexpr int kBoxGlyph = 20;
constexpr int kBoxHoverAlpha = 14;

TextStyle boxNumberText(const ThemeData &theme)
{
    return theme.textTheme.labelLarge.withWeight(700);
}

QSize boxSize(int contentWidth)
{
    return QSize(qMax(kBoxSide, contentWidth + 2 * kBoxPadding) + 2 * kBoxMargin, kBoxSide + 2 * kBoxMargin);
}

// A page's number or an arrow on a boxed bar: a white box with a thin border and rounded
// corners, filled with the accent while it is the current page; its number or glyph in the
// text colour, the glyph grey while it cannot be pressed.
void paintPageBox(QAbstractButton &button, const QString &glyph)
{
    const ThemeData &theme = currentTheme();
    QPainter painter(&button);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(button.rect()).adjusted(kBoxMargin, kBoxMargin, -kBoxMargin, -kBoxMargin);
    const bool selected = button.isChecked();
    const bool enabled = button.isEnabled();
    QColor fill = selected ? theme.colorScheme.primary : theme.card.color;
    if (enabled && !selected && button.underMouse())
        fill = blend(fill, withAlpha(theme.colorScheme.onSurface, kBoxHoverAlpha));
    painter.setBrush(fill);
    painter.setPen(selected ? QPen(Qt::NoPen) : QPen(theme.divider.color, 1));
    painter.drawRoundedRect(selected ? box : box.adjusted(0.5, 0.5, -0.5, -0.5), AppRadius::sm, AppRadius::sm);
    if (!glyph.isEmpty()) {
        QRectF mark(0, 0, kBoxGlyph, kBoxGlyph);
        mark.moveCenter(box.center());
        paintMaterialIcon(painter, mark, glyph, enabled ? theme.colorScheme.onSurface : theme.status.neutral);
    } else {
        const TextStyle style = boxNumberText(theme);
        painter.setFont(style.font());
        painter.setPen(selected ? theme.colorScheme.onPrimary : theme.colorScheme.onSurface);
        painter.drawText(box, Qt::AlignCenter, button.text());
    }
    if (showsKeyboardFocus(button))
        paintFocusRing(painter, box, AppRadius::sm);
}

// A page's number: a choice chip, or a box on a boxed bar.
class PageChip : public Chip
{
public:
    PageChip(const QString &number, bool boxed, QWidget *parent)
        : Chip(number, Variant::Choice, parent)
        , m_boxed(boxed)
    { }

    QSize sizeHint() const override
    {
        if (!m_boxed)
            return Chip::sizeHint();
        return boxSize(QFontMetrics(boxNumberText(currentTheme()).font()).horizontalAdvance(text()));
    }
    QSize minimumSizeHint() const override { return m_boxed ? sizeHint() : Chip::minimumSizeHint(); }

    void setBoxed(bool boxed)
    {
        if (boxed == m_boxed)
            return;
        m_boxed = boxed;
        updateGeometry();
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (m_boxed)
            paintPageBox(*this, {});
        else
            Chip::paintEvent(event);
    }

private:
    bool m_boxed;
};

// The previous or the next arrow: an icon button, or a box on a boxed bar.
class PageArrow : public Button
{
public:
    PageArrow(const QString &glyph, const QString &tooltip, QWidget *parent)
        : Button(Kind::Icon, {}, parent)
        , m_glyph(glyph)
    {
        setIconName(glyph);
        setToolTip(tooltip);
        setAccessibleName(tooltip);
    }

    void setBoxed(bool boxed)
    {
        m_boxed = boxed;
        updateGeometry();
        update();
    }

    QSize sizeHint() const override { return m_boxed ? boxSize(kBoxGlyph) : Button::sizeHint(); }
    QSize minimumSizeHint() const override { return m_boxed ? sizeHint() : Button::minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (m_boxed)
            paintPageBox(*this, m_glyph);
        else
            Button::paintEvent(event);
    }

private:
    QString m_glyph;
    bool m_boxed = false;
};

// The line of a spread bar: its first item (the range) at the left end, the others (the
// buttons) side by side at the right end, all centred on the line; the buttons go on a second
// line, at the left, when the width does not hold both.
class SpreadPageLine : public QLayout
{
public:
    explicit SpreadPageLine(QWidget *parent)
        : QLayout(parent)
    {
        setContentsMargins(0, AppSpacing::sm, 0, AppSpacing::sm);
    }
    ~SpreadPageLine() override
    {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override
    {
        const QSize range = rangeSize();
        const QSize buttons = buttonsSize();
        const int gap = range.isEmpty() || buttons.isEmpty() ? 0 : kSpreadGap;
        return QSize(range.width() + gap + buttons.width(), qMax(range.height(), buttons.height()))
            .grownBy(contentsMargins());
    }
    QSize minimumSize() const override
    {
        const QSize range = rangeSize();
        const QSize buttons = buttonsSize();
        return QSize(qMax(range.width(), buttons.width()), qMax(range.height(), buttons.height()))
            .grownBy(contentsMargins());
    }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    // The widget's own size now: a restyled button (another theme) tells its new size before
    // its layout items hear of it.
    static QSize hintOf(QLayoutItem *item) { return item->widget() ? item->widget()->sizeHint() : item->sizeHint(); }
    QLayoutItem *range() const
    {
        QLayoutItem *first = m_items.value(0);
        return first && !first->isEmpty() ? first : nullptr;
    }
    QList<QLayoutItem *> buttons() const
    {
        QList<QLayoutItem *> shown;
        for (qsizetype i = 1; i < m_items.size(); ++i)
            if (!m_items.at(i)->isEmpty())
                shown.append(m_items.at(i));
        return shown;
    }
    QSize rangeSize() const { return range() ? hintOf(range()) : QSize(0, 0); }
    QSize buttonsSize() const
    {
        QSize size;
        for (QLayoutItem *item : buttons()) {
            const QSize hint = hintOf(item);
            size = size.isValid() ? QSize(size.width() + kButtonGap + hint.width(), qMax(size.height(), hint.height()))
                                  : hint;
        }
        return size.isValid() ? size : QSize(0, 0);
    }
    // Places the items within `rect` (only measures when `apply` is false); returns the height.
    int arrange(const QRect &rect, bool apply) const
    {
        const QRect area = rect.marginsRemoved(contentsMargins());
        const QSize rangeHint = rangeSize();
        const QSize buttonsHint = buttonsSize();
        const bool oneLine = rangeHint.isEmpty() || buttonsHint.isEmpty() ||
            rangeHint.width() + kSpreadGap + buttonsHint.width() <= area.width();
        const int rangeLine = oneLine ? qMax(rangeHint.height(), buttonsHint.height()) : rangeHint.height();
        const int buttonsTop = oneLine ? area.y() : area.y() + rangeHint.height() + kSpreadLineGap;
        const int buttonsLine = oneLine ? rangeLine : buttonsHint.height();
        if (apply) {
            if (QLayoutItem *text = range())
                text->setGeometry(QRect(QPoint(area.x(), area.y() + (rangeLine - rangeHint.height()) / 2), rangeHint));
            int left = oneLine ? area.right() + 1 - buttonsHint.width() : area.x();
            for (QLayoutItem *item : buttons()) {
                const QSize hint = hintOf(item);
                item->setGeometry(QRect(QPoint(left, buttonsTop + (buttonsLine - hint.height()) / 2), hint));
                left += hint.width() + kButtonGap;
            }
        }
        const int bottom = buttonsHint.isEmpty() ? area.y() + rangeLine : buttonsTop + buttonsLine;
        return bottom - rect.y() + contentsMargins().bottom();
    }

    QList<QLayoutItem *> m_items;
};

} // namespace

PageBar::PageBar(QWidget *parent)
    : QWidget(parent)
    , m_buttons(new QWidget(this))
    , m_row(new QHBoxLayout(m_buttons))
    , m_previous(new PageArrow(QStringLiteral("chevron_left"), QStringLiteral("Page précédente"), m_buttons))
    , m_next(new PageArrow(QStringLiteral("chevron_right"), QStringLiteral("Page suivante"), m_buttons))
    , m_range(new Label({}, smallBarText, m_buttons))
    , m_pageLine(new Label({}, smallBarText, this))
{
    setObjectName(QStringLiteral("pageBar"));
    m_previous->setObjectName(QStringLiteral("previousPage"));
    m_next->setObjectName(QStringLiteral("nextPage"));
    m_range->setObjectName(QStringLiteral("pageRange"));
    m_pageLine->setObjectName(QStringLiteral("pageText"));
    m_pageLine->setAlignment(Qt::AlignHCenter);
    m_row->setContentsMargins(0, AppSpacing::md, 0, AppSpacing::md);
    m_row->setSpacing(kButtonGap);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_buttons);
    column->addWidget(m_pageLine);
    connect(m_previous, &QPushButton::clicked, this, [this] { Q_EMIT pageChosen(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { Q_EMIT pageChosen(m_page + 1); });
    rebuild();
}

void PageBar::setWindow(Window window)
{
    m_window = window;
    rebuild();
}

void PageBar::setPages(qint64 page, qint64 lastPage)
{
    m_page = page;
    m_lastPage = lastPage;
    rebuild();
}

void PageBar::setRange(qint64 total, qint64 perPage)
{
    m_total = total;
    m_perPage = perPage;
    rebuild();
}

void PageBar::setShowsPageLine(bool shows)
{
    m_showsPageLine = shows;
    rebuild();
}

void PageBar::setBoxed(bool boxed)
{
    if (boxed == m_boxed)
        return;
    m_boxed = boxed;
    static_cast<PageArrow *>(m_previous)->setBoxed(boxed);
    static_cast<PageArrow *>(m_next)->setBoxed(boxed);
    rebuild();
}

void PageBar::setSpread(bool spread)
{
    if (spread == m_spread)
        return;
    m_spread = spread;
    // The line's layout holds the range and the buttons, never owns them.
    delete m_row;
    if (spread) {
        m_row = new SpreadPageLine(m_buttons);
    } else {
        auto *row = new QHBoxLayout(m_buttons);
        row->setContentsMargins(0, AppSpacing::md, 0, AppSpacing::md);
        row->setSpacing(kButtonGap);
        m_row = row;
    }
    rebuild();
}

QList<qint64> PageBar::window(Window window, qint64 page, qint64 lastPage)
{
    QList<qint64> pages;
    if (lastPage < 1)
        return pages;
    if (window == Window::Around) {
        if (lastPage <= 1)
            return pages;
        const qint64 start = std::clamp(page - 2, qint64(1), lastPage);
        const qint64 end = std::clamp(start + kAroundSize - 1, qint64(1), lastPage);
        for (qint64 number = start; number <= end; ++number)
            pages.append(number);
        return pages;
    }
    QList<qint64> numbers{1, lastPage};
    for (qint64 offset = -kEndsReach; offset <= kEndsReach; ++offset)
        numbers.append(page + offset);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (const qint64 number : std::as_const(numbers)) {
        if (number < 1 || number > lastPage)
            continue;
        if (!pages.isEmpty() && number > pages.constLast() + 1)
            pages.append(kGap);
        pages.append(number);
    }
    return pages;
}

QList<Chip *> PageBar::pageButtons() const
{
    QList<Chip *> chips;
    for (QWidget *button : m_pageButtons)
        chips.append(static_cast<Chip *>(button));
    return chips;
}

QString PageBar::rangeText() const
{
    return m_range->isHidden() ? QString() : m_range->text();
}

QString PageBar::pageLine() const
{
    return m_pageLine->isHidden() ? QString() : m_pageLine->text();
}

void PageBar::rebuild()
{
    // The page buttons and gaps shown serve again, in order, for the new window: a new page
    // relabels the buttons whose number changed instead of making (and measuring) them all
    // again. Those left over go once a click on one of them, which may be what led here, is
    // over.
    QList<QWidget *> spareButtons = std::exchange(m_pageButtons, {});
    QList<QWidget *> spareGaps = std::exchange(m_gaps, {});
    while (m_row->count() > 0)
        delete m_row->takeAt(0);
    // A spread line places its items itself: the range first, then the buttons.
    auto *box = qobject_cast<QHBoxLayout *>(m_row);

    const bool hasRange = m_perPage > 0;
    if (hasRange) {
        const qint64 first = (m_page - 1) * m_perPage + 1;
        const qint64 last = std::clamp(m_page * m_perPage, qint64(0), m_total);
        const QString range = QString::number(first) + QStringLiteral("–") + QString::number(last) +
            QStringLiteral(" sur ") + QString::number(m_total);
        if (m_range->text() != range)
            m_range->setText(range);
    }
    if (hasRange || !box)
        m_row->addWidget(m_range);
    m_range->setVisible(hasRange);
    if (box)
        box->addStretch();
    m_row->addWidget(m_previous);
    for (const qint64 number : window(m_window, m_page, m_lastPage)) {
        if (number == kGap) {
            QWidget *gap =
                spareGaps.isEmpty() ? new Label(QStringLiteral("…"), gapText, m_buttons) : spareGaps.takeFirst();
            m_gaps.append(gap);
            m_row->addWidget(gap);
            continue;
        }
        auto *chip = spareButtons.isEmpty() ? nullptr : static_cast<PageChip *>(spareButtons.takeFirst());
        if (!chip) {
            chip = new PageChip(QString(), m_boxed, m_buttons);
            // The current page is offered too; its button stays selected.
            connect(chip, &QPushButton::clicked, this, [this, chip] {
                const qint64 chosen = chip->text().toLongLong();
                chip->setChecked(chosen == m_page);
                Q_EMIT pageChosen(chosen);
            });
        }
        chip->setBoxed(m_boxed);
        const QString label = QString::number(number);
        if (chip->text() != label)
            chip->setText(label);
        chip->setChecked(number == m_page);
        m_pageButtons.append(chip);
        m_row->addWidget(chip);
    }
    for (QWidget *old : spareButtons + spareGaps) {
        old->hide();
        old->deleteLater();
    }
    m_row->addWidget(m_next);
    if (box)
        box->addStretch();
    m_previous->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < m_lastPage);

    const bool buttons = hasRange ? m_total > 0 : m_lastPage > 1;
    m_buttons->setVisible(buttons);
    const QString pageLine =
        QStringLiteral("Page ") + QString::number(m_page) + QStringLiteral(" sur ") + QString::number(m_lastPage);
    if (m_pageLine->text() != pageLine)
        m_pageLine->setText(pageLine);
    m_pageLine->setVisible(m_showsPageLine);
    setVisible(buttons || m_showsPageLine);
}

} // namespace kelza::ui
