#include "support/text_contrast.h"

#include "platform/screen/page.h"
#include "platform/ui/color_math.h"
#include "platform/ui/input_decorator.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/theme_manager.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <optional>

namespace kelza::test {

namespace {

// A colour counts as drawn text once it covers this many pixels of the text's box.
constexpr int kMinTextPixels = 4;

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 24;
}

// Text in the brand's and the statuses' saturated colours (green buttons and selected
// entries, red badges) is held to the large-text rule: the palette fixes those colours.
bool isAccent(const QColor &text, const QColor &background)
{
    const ui::ThemeData &t = ui::currentTheme();
    for (const QColor &accent : {t.colorScheme.primary, t.colorScheme.error, t.status.success, t.status.warning,
                                 t.status.info, t.filledButton.background, t.tonalButton.background}) {
        if (near(text, accent) || near(background, accent))
            return true;
    }
    return false;
}

bool isLarge(const QFont &font)
{
    const int size = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96 / 72);
    return size >= 24 || (size >= 19 && font.weight() >= QFont::Bold);
}

// The text's pixels are those that change when the text is taken away. The background is
// the commonest colour under them without the text; the text the colour, drawn on at least
// a few pixels, that stands out most from it. Text drawn in the background's own colour
// changes nothing: a ratio of 1.
void measureDifference(const QImage &withText, const QImage &withoutText, TextContrast &m)
{
    QHash<QRgb, int> under;
    QHash<QRgb, int> drawn;
    for (int y = 0; y < withText.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(withText.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(withoutText.constScanLine(y));
        for (int x = 0; x < withText.width(); ++x) {
            if ((a[x] | 0xFF000000) != (b[x] | 0xFF000000)) {
                ++drawn[a[x] | 0xFF000000];
                ++under[b[x] | 0xFF000000];
            }
        }
    }
    int most = -1;
    for (auto it = under.cbegin(); it != under.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            m.background = QColor::fromRgb(it.key());
        }
    }
    if (most < 0) {
        // Nothing drawn: the text is invisible.
        m.background = QColor::fromRgb(withText.pixel(withText.width() / 2, withText.height() / 2));
        m.text = m.background;
        m.ratio = 1;
        return;
    }
    m.text = m.background;
    m.ratio = 1;
    for (auto it = drawn.cbegin(); it != drawn.cend(); ++it) {
        if (it.value() < kMinTextPixels)
            continue;
        const qreal ratio = ui::contrastRatio(QColor::fromRgb(it.key()), m.background);
        if (ratio > m.ratio) {
            m.ratio = ratio;
            m.text = QColor::fromRgb(it.key());
        }
    }
}

void classify(TextContrast &m, const QFont &font)
{
    if (isLarge(font)) {
        m.required = largeContrastMinimum;
        m.rule = QStringLiteral("large");
    } else if (isAccent(m.text, m.background)) {
        m.required = largeContrastMinimum;
        m.rule = QStringLiteral("accent");
    } else {
        m.required = bodyContrastMinimum;
        m.rule = QStringLiteral("body");
    }
}

// The text a widget shows, and how to take it away and put it back.
struct ShownText
{
    QString text;
    std::function<void(const QString &)> set;
};

std::optional<ShownText> shownText(QWidget *widget)
{
    if (!widget->isEnabled())
        return std::nullopt; // inactive controls are outside the rule
    if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty())
        return ShownText{label->text(), [label](const QString &text) { label->setText(text); }};
    if (auto *field = qobject_cast<ui::InputDecorator *>(widget); field && !field->label().isEmpty())
        return ShownText{field->label(), [field](const QString &text) { field->setLabel(text); }};
    if (auto *button = qobject_cast<QAbstractButton *>(widget); button && !button->text().isEmpty())
        return ShownText{button->text(), [button](const QString &text) { button->setText(text); }};
    return std::nullopt;
}

QImage grabArea(QWidget *root, const QRect &area)
{
    return root->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// A snack bar's text on its own fill, away from the rounded ends; and the bar's outline (its
// fill, or on a page as dark as the fill its edge line) against the page under it, which must
// stand out as a control's edge does (3:1).
QList<TextContrast> measureSnackBar(const QString &scene, QWidget *root, ui::SnackBar *bar)
{
    const QRect area(bar->mapTo(root, QPoint(0, 0)), bar->size());
    const int inset = qCeil(ui::currentTheme().snackBar.radius);
    const QRect inner = area.adjusted(inset, 2, -inset, -2);
    const QImage withText = grabArea(root, inner);
    QImage fill(withText.size(), QImage::Format_RGB32);
    fill.fill(bar->background());
    TextContrast text{scene, QStringLiteral("SnackBar \"%1\"").arg(bar->message())};
    measureDifference(withText, fill, text);
    classify(text, ui::currentTheme().snackBar.contentStyle.font());

    bar->hide();
    const QImage under = grabArea(root, inner);
    bar->show();
    TextContrast edge{scene, QStringLiteral("SnackBar edge")};
    edge.background = under.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
    const QColor line = ui::blend(edge.background, bar->edge());
    edge.text = ui::contrastRatio(line, edge.background) > ui::contrastRatio(bar->background(), edge.background)
        ? line
        : bar->background();
    edge.ratio = ui::contrastRatio(edge.text, edge.background);
    edge.required = largeContrastMinimum;
    edge.rule = QStringLiteral("edge");
    return {text, edge};
}

// The pages' floating buttons, which lie over what scrolls under them.
QList<const QWidget *> floatingButtons(QWidget *root)
{
    QList<const QWidget *> buttons;
    for (const ui::Page *page : root->findChildren<ui::Page *>()) {
        if (const QWidget *button = page->floatingAction(); button && button->isVisible())
            buttons.append(button);
    }
    return buttons;
}

// Whether `widget`, at `area` of `root`, passes under one of `buttons`.
bool underAFloatingButton(const QWidget *widget, QRect area, QWidget *root, const QList<const QWidget *> &buttons)
{
    return std::any_of(buttons.begin(), buttons.end(), [widget, area, root](const QWidget *button) {
        return button != widget && !button->isAncestorOf(widget) &&
            QRect(button->mapTo(root, QPoint(0, 0)), button->size()).intersects(area);
    });
}

} // namespace

QString TextContrast::failure() const
{
    return QStringLiteral("%1 %2 on %3: %4 < %5")
        .arg(what, text.name(), background.name())
        .arg(ratio, 0, 'f', 2)
        .arg(required);
}

QList<TextContrast> measureTexts(const QString &scene, QWidget *root, const SkipText &skip)
{
    QList<TextContrast> measures;
    // A text passing under a floating button cannot be read there, whatever its colours.
    const QList<const QWidget *> floating = floatingButtons(root);
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->window() != root->window())
            continue;
        if (skip && skip(widget))
            continue;
        if (auto *bar = qobject_cast<ui::SnackBar *>(widget)) {
            measures += measureSnackBar(scene, root, bar);
            continue;
        }
        std::optional<ShownText> shown = shownText(widget);
        if (!shown || shown->text.trimmed().isEmpty())
            continue;
        // A widget cut by the edge of a scrolled view may show none of its text: only
        // whole ones are measured.
        if (widget->visibleRegion() != QRegion(widget->rect()))
            continue;
        const QRect area(widget->mapTo(root, QPoint(0, 0)), widget->size());
        if (underAFloatingButton(widget, area, root, floating))
            continue;
        const QImage withText = grabArea(root, area);
        shown->set(QString());
        const QImage withoutText = grabArea(root, area);
        shown->set(shown->text);
        TextContrast m{scene,
                       QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), shown->text)};
        measureDifference(withText, withoutText, m);
        classify(m, widget->font());
        measures.append(m);
    }
    return measures;
}

QList<TextContrast> measureMenu(const QString &scene, QMenu *menu)
{
    QList<TextContrast> measures;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString text = action->text();
        const QRect area = menu->actionGeometry(action);
        const QImage withText = grabArea(menu, area);
        action->setText(QString());
        const QImage withoutText = grabArea(menu, area);
        action->setText(text);
        TextContrast m{scene, QStringLiteral("QMenu item \"%1\"").arg(text)};
        measureDifference(withText, withoutText, m);
        classify(m, menu->font());
        measures.append(m);
    }
    return measures;
}

TextContrast measureTaken(const QString &scene, const QString &what, QWidget *root, const QRect &area,
                          const std::function<void(bool)> &shown, const std::optional<QFont> &textFont)
{
    const QImage with = grabArea(root, area);
    shown(false);
    const QImage without = grabArea(root, area);
    shown(true);
    TextContrast m{scene, what};
    measureDifference(with, without, m);
    if (textFont) {
        classify(m, *textFont);
    } else {
        m.required = largeContrastMinimum;
        m.rule = QStringLiteral("glyph");
    }
    return m;
}

QStringList contrastFailures(const QList<TextContrast> &measures)
{
    QStringList failures;
    for (const TextContrast &m : measures) {
        if (!m.passes())
            failures << m.failure();
    }
    return failures;
}

QImage render(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace kelza::test
