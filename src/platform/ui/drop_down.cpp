#include "platform/ui/drop_down.h"

#include "platform/ui/fitted_combo_box.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/popup_item_delegate.h"
#include "platform/ui/theme_manager.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>
#include <utility>

namespace kelza::ui {

namespace {

// The combo box inside a drop-down, whose list spans the whole field, not only the text.
class FieldComboBox : public FittedComboBox
{
public:
    explicit FieldComboBox(QWidget *field)
        : m_field(field)
    { }

    void showPopup() override
    {
        FittedComboBox::showPopup();
        QWidget *list = view()->window();
        const int left = m_field->mapToGlobal(QPoint(0, 0)).x();
        list->setGeometry(left, list->y(), std::max(list->width(), m_field->width()), list->height());
    }

private:
    QWidget *m_field;
};

} // namespace

DropDown::DropDown(const QString &label, QWidget *parent)
    : InputDecorator(parent)
    , m_combo(new FieldComboBox(this))
{
    m_combo->setProperty("kind", "field");
    m_combo->setFrame(false);
    m_combo->setFont(currentTheme().textTheme.bodyLarge.font());
    // After the kind: setting the policy makes the box's list window, which takes the look of
    // a field's list when it is made.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setContent(m_combo);
    setCursor(Qt::PointingHandCursor);
    auto *arrow =
        new GlyphIcon(QStringLiteral("arrow_drop_down"), 24,
                      [](const ThemeData &theme, QIcon::Mode, QIcon::State) { return theme.iconButton.iconColor; });
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSuffixWidget(arrow);
    setLabel(label);
    styleList();
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        refresh();
        Q_EMIT currentIndexChanged(index);
    });
}

void DropDown::styleList()
{
    // The list opens as one of the theme's menus: its rows drawn as menu items on a rounded
    // panel, whose corners let the page show through.
    m_combo->setItemDelegate(new PopupItemDelegate(m_combo));
    QAbstractItemView *list = m_combo->view();
    list->setFrameShape(QFrame::NoFrame);
    list->viewport()->setAutoFillBackground(false);
    QWidget *window = list->parentWidget();
    window->setAutoFillBackground(false);
    window->setAttribute(Qt::WA_TranslucentBackground);
}

void DropDown::addItem(const QString &text, const QVariant &value)
{
    const bool first = m_combo->count() == 0;
    m_combo->addItem(text, value);
    // Nothing is chosen until the user or the caller chooses.
    if (first)
        m_combo->setCurrentIndex(-1);
}

void DropDown::addItems(const QStringList &texts)
{
    const bool first = m_combo->count() == 0;
    m_combo->addItems(texts);
    if (first && !texts.isEmpty())
        m_combo->setCurrentIndex(-1);
}

void DropDown::addItem(const QString &text, const QVariant &value, const QString &icon, ColorRole iconColor)
{
    addItem(text, value);
    if (icon.isEmpty())
        return;
    m_combo->setItemIcon(
        m_combo->count() - 1,
        materialIcon(icon, [iconColor = std::move(iconColor)](const ThemeData &theme, QIcon::Mode mode, QIcon::State) {
            if (mode == QIcon::Disabled)
                return theme.textTheme.labelMedium.color;
            return iconColor.isNull() ? theme.textTheme.bodyLarge.color : iconColor(theme);
        }));
}

void DropDown::addHeading(const QString &text)
{
    addItem(text);
    if (auto *model = qobject_cast<QStandardItemModel *>(m_combo->model()))
        model->item(m_combo->count() - 1)->setEnabled(false);
}

void DropDown::clear()
{
    m_combo->clear();
}

int DropDown::count() const
{
    return m_combo->count();
}

int DropDown::currentIndex() const
{
    return m_combo->currentIndex();
}

void DropDown::setCurrentIndex(int index)
{
    m_combo->setCurrentIndex(index);
}

QVariant DropDown::currentValue() const
{
    return m_combo->currentData();
}

void DropDown::setCurrentValue(const QVariant &value)
{
    m_combo->setCurrentIndex(m_combo->findData(value));
}

bool DropDown::hasValue() const
{
    return m_combo->currentIndex() >= 0;
}

void DropDown::showHint(const QString &hint)
{
    // A combo box losing its placeholder chooses its first item: nothing chosen stays so.
    const int chosen = m_combo->currentIndex();
    const QSignalBlocker quiet(m_combo);
    m_combo->setPlaceholderText(hint);
    m_combo->setCurrentIndex(chosen);
}

void DropDown::mousePressEvent(QMouseEvent *event)
{
    InputDecorator::mousePressEvent(event);
    if (isEnabled())
        m_combo->showPopup();
}

} // namespace kelza::ui
