#pragma once

#include "platform/ui/tokens.h"
#include "shared/models/player_user.h"

#include <QWidget>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace membership_card {

// Width over height of the card.
constexpr qreal kAspectRatio = 1.586;
// Its corner radius and the margin around a face's content.
constexpr qreal kRadius = AppRadius::badge;
constexpr int kMargin = AppSpacing::lg;
// The content width at which the faces' sizes are as given (k = 1).
constexpr qreal kReferenceWidth = 340; // kit: allow the width the card's sizes are given for

// "N° adhérent  KELZA-" and the id written on 6 digits at least (000042).
QString memberNumber(qint64 memberId);
// The front's post line: the main post, else the profession, else "Membre".
QString frontPostLine(const PlayerUser &user);
// The back's post line: the main position's type ("Membre" without one) and its post.
QString backPostLine(const PlayerUser &user);

} // namespace membership_card

// One face of the membership card: the card's gradient with two translucent discs, its
// content inside a 20-pixel margin. Every size of the content follows the content width
// (k = content width / 340): the content is built again when k changes.
class MembershipCardFace : public QWidget
{
    Q_OBJECT

public:
    // The scale of the content for a face `width` wide.
    static qreal scaleFor(int width);
    qreal scale() const { return m_scale; }

protected:
    MembershipCardFace(PlayerUser user, qint64 memberId, media::NetworkImageLoader *imageLoader, QWidget *parent);

    // Builds the content for the scale `k` into `content` (which has no layout yet).
    virtual void buildContent(QWidget *content, qreal k) = 0;
    // Paints over the card's background, under the content.
    virtual void paintOverBackground(QPainter &, qreal /*k*/) { }
    // Builds the content for the current width; derived classes call it once built.
    void rebuild();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    PlayerUser m_user;
    qint64 m_memberId;
    media::NetworkImageLoader *m_imageLoader;

private:
    QWidget *m_content = nullptr;
    qreal m_scale = 0;
};

// The front: brand and "CARTE DE MEMBRE", the photo, names and post, the code square,
// then the e-mail and the telephone.
class MembershipCardFront : public MembershipCardFace
{
    Q_OBJECT

public:
    MembershipCardFront(PlayerUser user, qint64 memberId, media::NetworkImageLoader *imageLoader,
                        QWidget *parent = nullptr);

protected:
    void buildContent(QWidget *content, qreal k) override;
};

// The back: a dark band, the post line, the team's logo and the membership details, and
// the member number at the bottom.
class MembershipCardBack : public MembershipCardFace
{
    Q_OBJECT

public:
    MembershipCardBack(PlayerUser user, qint64 memberId, media::NetworkImageLoader *imageLoader,
                       QWidget *parent = nullptr);

protected:
    void buildContent(QWidget *content, qreal k) override;
    void paintOverBackground(QPainter &painter, qreal k) override;
};

} // namespace kelza
