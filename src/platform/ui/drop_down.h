#pragma once

#include "platform/ui/color_role.h"
#include "platform/ui/input_decorator.h"

#include <QStringList>
#include <QVariant>

class QComboBox;

namespace kelza::ui {

// A choice among fixed items, decorated like a text field (label, outline, error text).
class DropDown : public InputDecorator
{
    Q_OBJECT

public:
    explicit DropDown(const QString &label = {}, QWidget *parent = nullptr);

    void addItem(const QString &text, const QVariant &value = {});
    // An item with a glyph before its text (a material icon name), drawn in `iconColor`, or in
    // the text's colour without one.
    void addItem(const QString &text, const QVariant &value, const QString &icon, ColorRole iconColor = {});
    // Items of these texts and no value, added at once (a long list).
    void addItems(const QStringList &texts);
    // An entry that cannot be chosen, heading the entries after it.
    void addHeading(const QString &text);
    void clear();
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QVariant currentValue() const;
    // Selects the item holding `value`; none when no item holds it.
    void setCurrentValue(const QVariant &value);
    QComboBox *comboBox() const { return m_combo; }

Q_SIGNALS:
    void currentIndexChanged(int index);

protected:
    bool hasValue() const override;
    void showHint(const QString &hint) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void styleList();

    QComboBox *m_combo;
};

} // namespace kelza::ui
