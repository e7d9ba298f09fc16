#include "features/auth/presentation/widgets/auth_app_bar.h"

#include "core/constants/app_theme.h"
#include "platform/routing/back_button.h"
#include "platform/ui/theme_manager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

namespace kelza {

namespace {

constexpr int kHeight = 64;
constexpr int kSideMargin = AppSpacing::xs;

} // namespace

AuthAppBar::AuthAppBar(ProviderContainer &container, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_back(new BackButton(container, this))
    , m_title(new QLabel)
    , m_row(new QHBoxLayout(this))
{
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(title);
    m_row->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    m_row->setSpacing(0);
    m_row->addWidget(m_back);
    m_row->addWidget(m_title, 1);
    applyStyle();
    ui::onThemeChanged(this, &AuthAppBar::applyStyle);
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

void AuthAppBar::applyStyle()
{
    const ui::AppBarThemeData &bar = ui::currentTheme().appBar;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, bar.background);
    setPalette(palette);
    m_title->setFont(bar.titleStyle.font());
    m_title->setContentsMargins(bar.titleSpacing, 0, 0, 0);
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, bar.foreground);
    m_title->setPalette(titlePalette);
}

} // namespace kelza
