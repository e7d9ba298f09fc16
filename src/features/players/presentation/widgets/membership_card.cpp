/*
 * Builds the two faces of a membership card from a user and a member id, at whatever width they
 * are given. The base class paints the common background and keeps a content widget, which
 * rebuild() replaces when the scale k changes; the front and the back supply buildContent(), and
 * the back also paints a band over the background. Texts, icons and gaps are multiplied by k,
 * while the margin, the corner radius and the background discs keep their size. Colours are read
 * from the theme's brand palette through pickers.
 */
#include "features/players/presentation/widgets/membership_card.h"

#include "features/players/presentation/widgets/member_code.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/brand_gradient.h"
#include "shared/widgets/elided_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace kelza {

namespace membership_card {

QString memberNumber(qint64 memberId)
{
    // Pads to six digits: 42 ends in KELZA-000042. A longer id is written in full, not cut.
    return QStringLiteral("N° adhérent  KELZA-") + QStringLiteral("%1").arg(memberId, 6, 10, QLatin1Char('0'));
}

// Takes the first value present: the main position's post, then the profession, then "Membre".
// Presence alone is tested, so a value that is set but empty is returned as it is.
QString frontPostLine(const PlayerUser &user)
{
    const std::optional<PlayerPosition> main = user.mainPosition();
    if (main && main->poste)
        return *main->poste;
    if (user.profession)
        return *user.profession;
    return QStringLiteral("Membre");
}

QString backPostLine(const PlayerUser &user)
{
    const std::optional<PlayerPosition> main = user.mainPosition();
    const QString type = main && main->type ? *main->type : QStringLiteral("Membre");
    const QString poste = main && main->poste ? *main->poste : QString();
    // The separator is written in all cases; without a main position the result is "Membre"
    // followed by the separator and nothing after it.
    return type + QStringLiteral("  ·  ") + poste;
}

} // namespace membership_card

namespace {

// Alphas run from 0 to 255: 54 % is 0.54 × 255 = 137.7, rounded to 138.
constexpr int kWhite54 = 138;
constexpr int kWhite60 = 153;
constexpr int kWhite70 = 179;
constexpr int kWhite24 = 61;
constexpr int kBandAlpha = 140;
constexpr int kGreenDiscAlpha = 46;
constexpr int kWhiteDiscAlpha = 15;
const QString kNoMembershipValue = QStringLiteral("—");

// The gaps of the card's design, and the band of its back, at k = 1 (scaled by k).
constexpr qreal kCardGap = 14; // kit: allow the card's design, scaled
constexpr qreal kCardNameGap = 4; // kit: allow the card's design, scaled
constexpr qreal kCardContactGap = 6; // kit: allow the card's design, scaled
constexpr qreal kCardPostGap = 10; // kit: allow the card's design, scaled
constexpr qreal kCardLogoGap = 12; // kit: allow the card's design, scaled
constexpr qreal kCardDetailGap = 5; // kit: allow the card's design, scaled
constexpr qreal kCardLabelWidth = 92; // kit: allow the card's design, scaled
constexpr qreal kCardBandTop = 4; // kit: allow the card's design, scaled
constexpr qreal kCardBandHeight = 30; // kit: allow the card's design, scaled

int px(qreal k, qreal size)
{
    // Whole pixels for widgets and gaps, never below 1: at k = 0.1 a gap of 4 would round to 0 and
    // vanish.
    return qMax(1, qRound(k * size));
}

// A text in the card's colours, `size` at k = 1, scaled by k.
ui::TextStylePicker cardText(qreal k, qreal size, int weight, std::function<QColor(const ui::BrandColors &)> color,
                             qreal letterSpacing = 0)
{
    // The picker holds its own copies of the numbers and asks for the colour when it is called, so
    // it follows the theme it is handed. The size stays fractional here, unlike the sizes that go
    // through px().
    return [k, size, weight, color = std::move(color), letterSpacing](const ui::ThemeData &t) {
        ui::TextStyle style = t.textTheme.bodyMedium;
        style.size = size * k;
        style.weight = weight;
        style.letterSpacing = letterSpacing * k;
        style.height = 0;
        style.color = color(t.brand);
        return style;
    };
}

std::function<QColor(const ui::BrandColors &)> translucentWhite(int alpha = 255)
{
    return [alpha](const ui::BrandColors &brand) { return ui::withAlpha(brand.onGradient, alpha); };
}

QColor accentOf(const ui::BrandColors &brand)
{
    return brand.accent;
}

ElidedLabel *line(const QString &text, ui::TextStylePicker style, const QString &name, QWidget *parent)
{
    auto *label = new ElidedLabel(text, std::move(style), parent);
    label->setObjectName(name);
    return label;
}

ui::GlyphIcon *cardIcon(const QString &name, qreal k, QWidget *parent)
{
    // The mode and state are ignored, so the icon looks the same when disabled or hovered.
    return new ui::GlyphIcon(
        name, px(k, 13),
        [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return ui::withAlpha(t.brand.onGradient, kWhite60); },
        parent);
}

QString valueOrDash(const std::optional<QString> &value)
{
    // An empty text counts as missing, so a row never shows a blank value.
    return value && !value->isEmpty() ? *value : kNoMembershipValue;
}

} // namespace

// Does not call rebuild(): during base construction a virtual call cannot reach the derived
// buildContent(), so the front and back constructors do it.
MembershipCardFace::MembershipCardFace(PlayerUser user, qint64 memberId, media::NetworkImageLoader *imageLoader,
                                       QWidget *parent)
    : QWidget(parent)
    , m_user(std::move(user))
    , m_memberId(memberId)
    , m_imageLoader(imageLoader)
{
    // paintEvent() leaves the corners outside the rounded shape untouched, and no background is
    // filled there either.
    setAttribute(Qt::WA_NoSystemBackground);
}

qreal MembershipCardFace::scaleFor(int width)
{
    // k is 1 when the width between the margins equals kReferenceWidth. The floor of 0.1 covers a
    // widget narrower than its two margins, where the quotient would be negative.
    return qMax(0.1, (width - 2 * membership_card::kMargin) / membership_card::kReferenceWidth);
}

void MembershipCardFace::rebuild()
{
    const qreal k = scaleFor(width());
    // A change of height alone leaves k as it was and keeps the existing widgets. The relative
    // comparison works because scaleFor() never returns 0.
    if (m_content && qFuzzyCompare(k, m_scale))
        return;
    m_scale = k;
    // Deleting the content widget also deletes its layout and the labels parented to it, so
    // pointers to them must not be kept across a resize.
    delete m_content;
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("faceContent"));
    buildContent(m_content, k);
    m_content->setGeometry(rect().adjusted(membership_card::kMargin, membership_card::kMargin,
                                           -membership_card::kMargin, -membership_card::kMargin));
    // A child added to a parent that is already visible stays hidden until it is shown.
    m_content->show();
}

void MembershipCardFace::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rebuild();
    // rebuild() may have returned early, so the geometry is set here for a change of height.
    // m_content is never null at this point, since rebuild() creates it when there is none.
    m_content->setGeometry(rect().adjusted(membership_card::kMargin, membership_card::kMargin,
                                           -membership_card::kMargin, -membership_card::kMargin));
}

void MembershipCardFace::paintEvent(QPaintEvent *)
{
    const ui::BrandColors &brand = ui::currentTheme().brand;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, membership_card::kRadius, membership_card::kRadius);
    // The discs reach beyond the box; the clip cuts them along the rounded edge.
    painter.setClipPath(shape);
    painter.fillPath(shape, brandGradient(box));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::withAlpha(brand.accent, kGreenDiscAlpha));
    // 190 wide and starting 140 left of the right edge, the disc passes that edge by 50 and the
    // top by 70.
    painter.drawEllipse(QRectF(box.right() - 140, box.top() - 70, 190, 190));
    painter.setBrush(ui::withAlpha(brand.onGradient, kWhiteDiscAlpha));
    painter.drawEllipse(QRectF(box.left() - 60, box.bottom() - 100, 170, 170));
    // Called last, with the clip and the absence of a pen still in force; the back's band relies
    // on both.
    paintOverBackground(painter, m_scale);
}

MembershipCardFront::MembershipCardFront(PlayerUser user, qint64 memberId, media::NetworkImageLoader *imageLoader,
                                         QWidget *parent)
    : MembershipCardFace(std::move(user), memberId, imageLoader, parent)
{
    setObjectName(QStringLiteral("cardFront"));
    // Gives the face its content before any resize; a later width with another scale replaces it.
    rebuild();
}

void MembershipCardFront::buildContent(QWidget *content, qreal k)
{
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(line(QStringLiteral("KELZA"), cardText(k, 22, 900, accentOf, 1), u"brand"_qs, content));
    top->addStretch(1);
    top->addWidget(line(QStringLiteral("CARTE DE MEMBRE"), cardText(k, 10, 700, translucentWhite(kWhite54), 2),
                        u"cardTitle"_qs, content));
    column->addLayout(top);
    // Takes the spare height, holding the title row at the top and the identity and contact rows
    // at the bottom.
    column->addStretch(1);

    auto *identity = new QHBoxLayout;
    identity->setSpacing(0);
    const auto ring = [](const ui::ThemeData &t) {
        return ui::BorderSide{ui::withAlpha(t.brand.onGradient, kWhite24), 2};
    };
    identity->addWidget(new AppAvatar(m_imageLoader, m_user.avatar, m_user.fullName(), px(k, 72), false, ring, content),
                        0, Qt::AlignBottom);
    identity->addSpacing(px(k, kCardGap));
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    // A missing name gives an empty label rather than none, so the column keeps its rows.
    names->addWidget(
        line(m_user.nom.value_or(QString()).toUpper(), cardText(k, 20, 800, translucentWhite()), u"nom"_qs, content));
    names->addWidget(line(m_user.prenoms.value_or(QString()), cardText(k, 16, 700, accentOf), u"prenoms"_qs, content));
    names->addSpacing(px(k, kCardNameGap));
    names->addWidget(line(membership_card::frontPostLine(m_user), cardText(k, 12, 400, translucentWhite(kWhite70)),
                          u"frontPost"_qs, content));
    // The names are the only stretching item, so they get the width left between the avatar and
    // the code.
    identity->addLayout(names, 1);
    identity->setAlignment(names, Qt::AlignBottom);
    identity->addWidget(new MemberCodeBlock(m_memberId, px(k, 62), content), 0, Qt::AlignBottom);
    column->addLayout(identity);
    column->addSpacing(px(k, kCardGap));

    auto *contact = new QHBoxLayout;
    contact->setSpacing(px(k, kCardContactGap));
    contact->addWidget(cardIcon(QStringLiteral("mail_outline"), k, content));
    contact->addWidget(
        line(m_user.email.value_or(QString()), cardText(k, 11, 400, translucentWhite(kWhite70)), u"email"_qs, content),
        1);
    // Adds to the layout's own spacing, so the phone icon stands further from the e-mail than an
    // icon from its text.
    contact->addSpacing(px(k, kCardContactGap));
    contact->addWidget(cardIcon(QStringLiteral("phone"), k, content));
    // The number is short: it keeps its whole width, the e-mail takes the rest.
    auto *telephone =
        new ui::Label(m_user.telephone.value_or(QString()), cardText(k, 11, 400, translucentWhite(kWhite70)), content);
    telephone->setObjectName(QStringLiteral("telephone"));
    contact->addWidget(telephone);
    column->addLayout(contact);
}

MembershipCardBack::MembershipCardBack(PlayerUser user, qint64 memberId, media::NetworkImageLoader *imageLoader,
                                       QWidget *parent)
    : MembershipCardFace(std::move(user), memberId, imageLoader, parent)
{
    setObjectName(QStringLiteral("cardBack"));
    rebuild();
}

void MembershipCardBack::paintOverBackground(QPainter &painter, qreal k)
{
    // The band runs from one edge of the card to the other, 4 k below the content's top.
    painter.setBrush(ui::withAlpha(ui::currentTheme().colorScheme.shadow, kBandAlpha));
    // Drawn in the face's coordinates, not the content's, hence the margin, which is not scaled.
    // At k = 1 the band runs from kMargin + 4 to kMargin + 34.
    painter.drawRect(QRectF(0, membership_card::kMargin + kCardBandTop * k, width(), kCardBandHeight * k));
}

void MembershipCardBack::buildContent(QWidget *content, qreal k)
{
    const std::optional<PlayerPosition> main = m_user.mainPosition();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(px(k, kCardBandTop) + px(k, kCardBandHeight) + px(k, kCardGap));
    column->addWidget(
        line(membership_card::backPostLine(m_user), cardText(k, 14, 800, accentOf), u"backPost"_qs, content));
    column->addSpacing(px(k, kCardPostGap));

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    // Without a team name there is neither logo nor gap, and the details take the whole row.
    if (main && main->teamName) {
        auto *logo = new AppAvatar(m_imageLoader, main->teamLogo, *main->teamName, px(k, 54), true, {}, content);
        logo->setObjectName(QStringLiteral("teamLogo"));
        row->addWidget(logo, 0, Qt::AlignTop);
        row->addSpacing(px(k, kCardLogoGap));
    }
    auto *details = new QGridLayout;
    details->setContentsMargins(0, 0, 0, 0);
    details->setHorizontalSpacing(0);
    details->setVerticalSpacing(px(k, kCardDetailGap));
    details->setColumnMinimumWidth(0, px(k, kCardLabelWidth));
    details->setColumnStretch(1, 1);
    // Without a main position the first three rows all show the dash; the membership date comes
    // from the user and does not depend on it.
    const QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("Équipe"), valueOrDash(main ? main->teamName : std::nullopt)},
        {QStringLiteral("Catégorie"), valueOrDash(main ? main->categorie : std::nullopt)},
        {QStringLiteral("Maillot"), valueOrDash(main ? main->numeroDeMaillot : std::nullopt)},
        {QStringLiteral("Membre depuis"),
         m_user.memberSince ? football_constants::formatDateFr(m_user.memberSince) : kNoMembershipValue},
    };
    for (int i = 0; i < rows.size(); ++i) {
        const auto &[label, value] = rows.at(i);
        auto *name = line(label, cardText(k, 11, 400, translucentWhite(kWhite54)), u"detailLabel"_qs, content);
        // The same fixed width in each row, equal to the column's minimum, makes the values start
        // on one vertical line.
        name->setFixedWidth(px(k, kCardLabelWidth));
        details->addWidget(name, i, 0, Qt::AlignVCenter);
        // The French label is part of the object name, as in "detail Maillot", so rewording a
        // label also changes the name by which its value is found.
        details->addWidget(
            line(value, cardText(k, 12, 600, translucentWhite()), QStringLiteral("detail ") + label, content), i, 1);
    }
    row->addLayout(details, 1);
    column->addLayout(row);
    // Pushes the member number to the bottom of the card.
    column->addStretch(1);
    column->addWidget(line(membership_card::memberNumber(m_memberId),
                           cardText(k, 10, 400, translucentWhite(kWhite54), 1.5), u"memberNumber"_qs, content));
}

} // namespace kelza
