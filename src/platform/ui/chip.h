#pragma once

#include <QPushButton>

namespace kelza::ui {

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

private:
    void updateIcon();

    Variant m_variant;
    QString m_iconName;
};

} // namespace kelza::ui
