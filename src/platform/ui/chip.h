#pragma once

#include "platform/ui/color_role.h"

#include <QPushButton>

namespace kelza::ui {

// Colours that replace the theme's for one chip, each a role read when the chip is painted;
// a null role keeps the theme's colour.
struct ChipColors
{
    ColorRole selectedFill;
    ColorRole selectedContent; // the text of the selected chip
    ColorRole outline; // an edge around the chips not selected
    ColorRole fill; // the fill of a chip not selected
    ColorRole content; // the text of a chip not selected
};

// A selectable pill. A choice chip is one of several exclusive choices (put them in an
// exclusive QButtonGroup); a filter chip toggles on its own and shows a check while selected.
class Chip : public QPushButton
{
    Q_OBJECT

public:
    enum class Variant { Choice, Filter };

    explicit Chip(const QString &label, Variant variant = Variant::Choice, QWidget *parent = nullptr);
    Variant variant() const { return m_variant; }
    // A glyph before the label (a filter chip shows its check in its place while selected).
    void setIconName(const QString &name);

    void setColors(ChipColors colors);
    const ChipColors &colors() const { return m_colors; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateIcon();

    Variant m_variant;
    QString m_iconName;
    ChipColors m_colors;
};

} // namespace kelza::ui
