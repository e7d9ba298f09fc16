#include "shared/widgets/cover_button.h"

#include "core/constants/app_theme.h"
#include "platform/ui/focus_ring.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/status_badge.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelza {

CoverButton::CoverButton(media::NetworkImageLoader *loader, int height, CoverButtonTexts texts,
                         ui::ImagePickOptions options, ui::ScreenActionView preparing, std::optional<QString> storedUrl,
                         QWidget *parent)
    : ui::PressableButton(parent)
    , m_loader(loader)
    , m_height(height)
    , m_texts(std::move(texts))
    , m_options(options)
    , m_storedUrl(std::move(storedUrl))
    , m_picker(&ui::pickImage)
    , m_prepare(this, std::move(preparing))
{
    setAccessibleName(m_texts.accessibleName);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    render();
}

void CoverButton::pick()
{
    if (m_prepare.isRunning() || !m_picker)
        return;
    const std::optional<QString> path = m_picker(this, ui::ImageSource::Gallery);
    if (!path)
        return;
    m_prepare.run(ui::prepareImageInBackground(*path, m_options), [this](ui::PickedImage picked) {
        m_picked = std::move(picked);
        render();
    });
}

std::optional<QString> CoverButton::pickedFile() const
{
    return m_picked ? std::optional<QString>(m_picked->filePath()) : std::nullopt;
}

void CoverButton::render()
{
    if (m_picked) {
        showPicture(QPixmap(m_picked->filePath()), uploadLabel());
        return;
    }
    const qreal radius = AppRadius::md;
    showCover(new AppCover(m_loader, m_storedUrl, m_height, uploadRow(), CornerRadii{radius, radius, radius, radius}));
}

QWidget *CoverButton::uploadLabel() const
{
    auto *label = new StatusBadge(
        m_texts.uploadText, [](const ui::ThemeData &t) { return t.brand.onGradient; }, QStringLiteral("photo_camera"),
        false);
    label->setObjectName(m_texts.uploadName);
    return label;
}

QWidget *CoverButton::uploadRow() const
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(uploadLabel());
    return row;
}

void CoverButton::showCover(AppCover *cover)
{
    clear();
    m_cover = cover;
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout()->addWidget(cover);
    update();
}

void CoverButton::showPicture(const QPixmap &picture, QWidget *label)
{
    clear();
    m_picture = picture;
    m_label = label;
    label->setParent(this);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeLabel();
    label->show();
    update();
}

void CoverButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = AppRadius::md;
    if (!m_picture.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), radius, radius);
        painter.setClipPath(clip);
        const QPixmap scaled = m_picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
        painter.setClipping(false);
    }
    if (ui::showsKeyboardFocus(*this))
        ui::paintFocusRing(painter, QRectF(rect()), radius);
}

void CoverButton::resizeEvent(QResizeEvent *event)
{
    ui::PressableButton::resizeEvent(event);
    placeLabel();
}

void CoverButton::clear()
{
    delete m_cover;
    m_cover = nullptr;
    delete m_label;
    m_label = nullptr;
    m_picture = QPixmap();
}

void CoverButton::placeLabel()
{
    if (!m_label)
        return;
    m_label->adjustSize();
    m_label->move(width() - m_label->width() - AppSpacing::md, height() - m_label->height() - AppSpacing::sm);
    m_label->raise();
}

} // namespace kelza
