#include "features/auth/presentation/widgets/auth_app_bar.h"

#include "core/constants/app_theme.h"
#include "platform/routing/back_button.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/themed_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace kelza {

namespace {

constexpr int kHeight = 64;
constexpr int kSideMargin = AppSpacing::xs;

} // namespace

AuthAppBar::AuthAppBar(ProviderContainer &container, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_back(new BackButton(container, this))
    , m_title(new ui::ThemedLabel(
          title, [](const ui::ThemeData &t) { return t.appBar.titleStyle.withColor(t.appBar.foreground); }))
    , m_row(new QHBoxLayout(this))
{
    setFixedHeight(kHeight);
    m_row->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    m_row->setSpacing(0);
    m_row->addWidget(m_back);
    m_row->addWidget(m_title, 1);
    placeTitle();
}

void AuthAppBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString AuthAppBar::title() const
{
    return m_title->text();
}

void AuthAppBar::addAction(QWidget *action)
{
    m_row->addWidget(action);
}

void AuthAppBar::placeTitle()
{
    m_title->setContentsMargins(ui::currentTheme().appBar.titleSpacing, 0, 0, 0);
}

void AuthAppBar::changeEvent(QEvent *event)
{
    // The themes set the title apart from the back arrow by different spaces.
    if (event->type() == QEvent::PaletteChange)
        placeTitle();
    QWidget::changeEvent(event);
}

void AuthAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::currentTheme().appBar.background);
}

} // namespace kelza
