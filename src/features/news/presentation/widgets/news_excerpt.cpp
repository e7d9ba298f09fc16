#include "features/news/presentation/widgets/news_excerpt.h"

#include "platform/ui/theme_manager.h"

#include <QEvent>
#include <QTextDocument>

namespace kelza {

NewsExcerpt::NewsExcerpt(const QString &excerpt, QWidget *parent)
    : ui::Label(
          {}, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }, parent)
    , m_excerpt(excerpt)
{
    setObjectName(QStringLiteral("newsExcerpt"));
    setTextFormat(Qt::RichText);
    // A press goes to the card, which opens the post.
    setTextInteractionFlags(Qt::NoTextInteraction);
    setWordWrap(true);
    compose();
}

QString NewsExcerpt::shownText() const
{
    QTextDocument document;
    document.setHtml(text());
    return document.toPlainText();
}

void NewsExcerpt::changeEvent(QEvent *event)
{
    // A new theme comes with a new palette, and with it another green.
    if (event->type() == QEvent::PaletteChange)
        compose();
    ui::Label::changeEvent(event);
}

void NewsExcerpt::compose()
{
    const QString green = ui::currentTheme().status.success.name();
    // A body without words (a picture alone) leaves "Voir plus" alone.
    const QString lead = m_excerpt.isEmpty() ? QString() : m_excerpt.toHtmlEscaped() + QLatin1Char(' ');
    const QString html = lead + QStringLiteral("<b><span style=\"color:%1\">%2</span></b>").arg(green, more);
    if (html != text())
        setText(html);
}

} // namespace kelza
