#include "platform/ui/failed_reload_notice.h"

#include "platform/providers/error_message.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza::ui {

namespace {

constexpr int kNoticeFillAlpha = 28;
// Between the notice and the records under it.
constexpr int kNoticeGapBelow = AppSpacing::xs;

} // namespace

FailedReloadNotice::FailedReloadNotice(QWidget *parent)
    : QWidget(parent)
    , m_message(new Label(
          {}, [](const ThemeData &theme) { return theme.textTheme.bodySmall; }, this))
    , m_retry(new Button(Button::Kind::Text, QStringLiteral("Réessayer"), this))
{
    setObjectName(QStringLiteral("failedReloadNotice"));
    m_message->setObjectName(QStringLiteral("failedReloadMessage"));
    m_message->setWordWrap(true);
    m_retry->setObjectName(QStringLiteral("failedReloadRetry"));
    m_retry->setIconName(QStringLiteral("refresh"));
    connect(m_retry, &QPushButton::clicked, this, &FailedReloadNotice::retryRequested);

    auto *titleLabel = new Label(
        title, [](const ThemeData &theme) { return theme.textTheme.titleSmall; }, this);
    titleLabel->setObjectName(QStringLiteral("failedReloadTitle"));
    titleLabel->setWordWrap(true);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::hair);
    texts->addWidget(titleLabel);
    texts->addWidget(m_message);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(AppSpacing::sm, AppSpacing::xs, AppSpacing::xs, AppSpacing::xs + kNoticeGapBelow);
    layout->setSpacing(AppSpacing::sm);
    layout->addWidget(new GlyphIcon(
                          QStringLiteral("cloud_off"), AppIconSize::tile,
                          [](const ThemeData &theme, QIcon::Mode, QIcon::State) { return theme.colorScheme.error; },
                          this),
                      0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    layout->addWidget(m_retry, 0, Qt::AlignVCenter);
}

void FailedReloadNotice::setFailure(const std::exception_ptr &error)
{
    m_message->setText(errorMessageOf(error));
}

QString FailedReloadNotice::message() const
{
    return m_message->text();
}

void FailedReloadNotice::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(theme.colorScheme.error, kNoticeFillAlpha));
    painter.drawRoundedRect(QRectF(rect().adjusted(0, 0, 0, -kNoticeGapBelow)), AppRadius::md, AppRadius::md);
}

} // namespace kelza::ui
