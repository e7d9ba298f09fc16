#include "platform/ui/empty_state.h"

#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelza::ui {

namespace {

constexpr int kEmptyIconSize = 38;
constexpr int kEmptyIconPadding = 22;
constexpr int kHaloAlpha = 20;

// The icon on its pale green disc.
class IconDisc : public QWidget
{
public:
    IconDisc(const QString &icon, QWidget *parent)
        : QWidget(parent)
        , m_icon(icon)
    {
        setFixedSize(kEmptyIconSize + 2 * kEmptyIconPadding, kEmptyIconSize + 2 * kEmptyIconPadding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor primary = currentTheme().colorScheme.primary;
        painter.setBrush(withAlpha(primary, kHaloAlpha));
        painter.drawEllipse(QRectF(rect()));
        paintMaterialIcon(painter, QRectF(kEmptyIconPadding, kEmptyIconPadding, kEmptyIconSize, kEmptyIconSize), m_icon,
                          primary);
    }

private:
    QString m_icon;
};

} // namespace

EmptyState::EmptyState(const QString &icon, const QString &title, const std::optional<QString> &message,
                       QWidget *action, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(new IconDisc(icon, this), 0, Qt::AlignHCenter);
    layout->addSpacing(18);
    auto *titleLabel = new Label(
        title, [](const ThemeData &t) { return t.textTheme.titleLarge; }, this);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    if (message) {
        layout->addSpacing(6);
        auto *messageLabel = new Label(
            *message, [](const ThemeData &t) { return t.textTheme.bodyMedium; }, this);
        messageLabel->setAlignment(Qt::AlignCenter);
        messageLabel->setWordWrap(true);
        layout->addWidget(messageLabel);
    }
    if (action) {
        layout->addSpacing(18);
        layout->addWidget(action, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
}

} // namespace kelza::ui
