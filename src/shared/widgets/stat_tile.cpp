/*
 * Lays out a statistic tile from top to bottom: icon square, flexible gap, value, label and, if
 * given, a hint. The label and hint start as single-line elided labels. Since wrapping needs
 * another widget class, setLabelWraps and wrapTexts swap them for new labels in the same layout
 * slot, which is why the full label text is kept apart from the widget.
 */
#include "shared/widgets/stat_tile.h"

#include "platform/ui/color_math.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/scaled_down_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kStatPadding = AppSpacing::form;
constexpr int kStatIconSize = AppIconSize::tile;
constexpr int kStatIconPadding = AppSpacing::xs;
// The padding counts on both sides, which leaves the icon centred when it is painted at the
// padding's offset.
constexpr int kStatIconBox = kStatIconSize + 2 * kStatIconPadding;
constexpr qreal kIconRadius = AppRadius::tile;
// Out of 255, so about 11 % of the tile's colour behind the icon.
constexpr int kIconBackgroundAlpha = 28;

ui::TextStyle statLabelStyle(const ui::ThemeData &t)
{
    return t.textTheme.labelMedium;
}

// The icon on its rounded square of the tile's colour.
class StatIconSquare : public QWidget
{
public:
    StatIconSquare(const QString &icon, ui::ColorRole color, QWidget *parent)
        : QWidget(parent)
        , m_icon(icon)
        , m_color(std::move(color))
    {
        setFixedSize(kStatIconBox, kStatIconBox);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Resolved once per paint, so the pale square and the icon on it share one colour.
        const QColor color = m_color.resolve();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::withAlpha(color, kIconBackgroundAlpha));
        painter.drawRoundedRect(QRectF(rect()), kIconRadius, kIconRadius);
        ui::paintMaterialIcon(painter, QRectF(kStatIconPadding, kStatIconPadding, kStatIconSize, kStatIconSize), m_icon,
                              color);
    }

private:
    QString m_icon;
    ui::ColorRole m_color;
};

} // namespace

StatTile::StatTile(const QString &label, const QString &value, const QString &icon, ui::ColorRole color,
                   const std::optional<QString> &hint, QWidget *parent)
    : ui::Card(parent)
    , m_value(new ScaledDownLabel(
          value, [](const ui::ThemeData &t) { return t.textTheme.headlineMedium.withWeight(800); }, this))
    , m_label(new ElidedLabel(label, statLabelStyle, this))
    , m_labelText(label)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kStatPadding, kStatPadding, kStatPadding, kStatPadding);
    layout->setSpacing(0);
    layout->addWidget(new StatIconSquare(icon, std::move(color), this), 0, Qt::AlignLeft);
    layout->addSpacing(AppSpacing::grid);
    // The fixed spacing is the least gap under the icon; the stretch takes any extra height, so in
    // a taller tile the texts sit at the bottom.
    layout->addStretch();
    layout->addWidget(m_value);
    layout->addWidget(m_label);
    // Without a hint m_hint stays null, which wrapTexts tests. A hint that is present but empty
    // still adds a label.
    if (hint) {
        m_hint = new ElidedLabel(
            *hint, [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, this);
        layout->addWidget(m_hint);
    }
}

void StatTile::setLabelWraps(bool wraps)
{
    // The label's class is the state: an ElidedLabel means one line, anything else means wrapping.
    // Asking for the current state does nothing, so setLabelWraps(true) after wrapTexts leaves
    // that label in place.
    if (wraps == !qobject_cast<ElidedLabel *>(m_label))
        return;
    ui::Label *next = nullptr;
    if (wraps) {
        next = new ui::Label(m_labelText, statLabelStyle, this);
        next->setWordWrap(true);
        // Room for two lines whatever the width, so that the tiles of a row keep one height.
        QSizePolicy policy = next->sizePolicy();
        // With height-for-width on, the layout would compute a height from each tile's width, and
        // neighbours could differ.
        policy.setHeightForWidth(false);
        next->setSizePolicy(policy);
        next->setMinimumHeight(2 * QFontMetrics(next->font()).lineSpacing()); // kit: allow two lines of text
    } else {
        next = new ElidedLabel(m_labelText, statLabelStyle, this);
    }
    // replaceWidget returns the old layout item, which the caller owns; deleting it does not
    // delete the widget, hence the second delete. The swap comes first so that the new label takes
    // the old one's place. A pointer obtained from label() earlier is invalid from here on.
    delete layout()->replaceWidget(m_label, next);
    delete m_label;
    m_label = next;
}

// Unlike setLabelWraps(true), this reserves no height: up to two lines are allowed, and the label
// is rebuilt whatever its current class.
void StatTile::wrapTexts()
{
    const auto wrapped = [this](ui::Label *old, const QString &text, ui::TextStylePicker style) {
        auto *next = new ui::Label(text, std::move(style), this);
        next->setMaxLines(2);
        delete layout()->replaceWidget(old, next);
        delete old;
        return next;
    };
    m_label = wrapped(m_label, m_labelText, statLabelStyle);
    if (m_hint) {
        // The hint has no stored copy of its text, so it is read back from the widget: from
        // fullText() while it is still elided, from text() if an earlier call already replaced it.
        const auto *elided = qobject_cast<ElidedLabel *>(m_hint);
        const QString hint = elided ? elided->fullText() : m_hint->text();
        m_hint = wrapped(m_hint, hint, [](const ui::ThemeData &t) { return t.textTheme.bodySmall; });
    }
}

} // namespace kelza
