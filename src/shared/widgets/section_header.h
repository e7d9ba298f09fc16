#pragma once

#include <QMargins>
#include <QWidget>

#include <optional>

namespace kelza {

namespace ui {
class Label;
}

// The title of a page section with an optional subtitle below it and an optional
// `trailing` view (an action) at the end, aligned at the bottom. Takes ownership of
// `trailing`.
class SectionHeader : public QWidget
{
    Q_OBJECT

public:
    explicit SectionHeader(const QString &title, const std::optional<QString> &subtitle = std::nullopt,
                           QWidget *trailing = nullptr, QMargins padding = {4, 24, 4, 10}, QWidget *parent = nullptr);

    // Writes the subtitle anew; only a header made with one has it.
    void setSubtitle(const QString &subtitle);

private:
    ui::Label *m_subtitle = nullptr;
};

} // namespace kelza
