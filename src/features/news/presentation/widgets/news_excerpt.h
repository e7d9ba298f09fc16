#pragma once

#include "platform/ui/label.h"

namespace kelza {

// The excerpt of a post followed by one blank and "Voir plus" in bold green. The excerpt is
// shown as written: markup in it is text, never read as such.
class NewsExcerpt : public ui::Label
{
    Q_OBJECT

public:
    static inline const QString more = QStringLiteral("Voir plus");

    explicit NewsExcerpt(const QString &excerpt, QWidget *parent = nullptr);

    QString excerpt() const { return m_excerpt; }
    // What a reader sees: the excerpt, a blank and "Voir plus".
    QString shownText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    // Writes the text again in the current theme's green.
    void compose();

    QString m_excerpt;
};

} // namespace kelza
