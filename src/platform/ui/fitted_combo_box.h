#pragma once

#include <QComboBox>
#include <QList>

namespace kelza::ui {

// A combo box as wide as its widest items, like QComboBox::AdjustToContents, without measuring
// every item: of many items only the longest texts (in characters) are measured, so that a
// list of hundreds of entries sizes in the time of a short one. Its size is worked out again,
// once, when its items, font, style or placeholder text changed since it was last asked.
class FittedComboBox : public QComboBox
{
    Q_OBJECT

public:
    // How many of the longest texts are measured; a list of no more items is measured whole.
    static constexpr int measuredTexts = 16;

    explicit FittedComboBox(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    // The width a text takes in the box's font, drawn whole.
    virtual int textWidth(const QString &text) const;

private:
    void watchModel();
    void itemsChanged();
    QSize fittedSize() const;

    mutable QSize m_hint;
    mutable QString m_hintPlaceholder;
    QList<QMetaObject::Connection> m_watching;
};

} // namespace kelza::ui
