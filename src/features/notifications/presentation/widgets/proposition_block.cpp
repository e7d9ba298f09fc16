#include "features/notifications/presentation/widgets/proposition_block.h"

#include "core/constants/app_theme.h"
#include "features/notifications/application/notifications_providers.h"
#include "features/notifications/data/notifications_repository.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/theme_manager.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace kelza {

namespace {

using PropositionColor = std::function<QColor(const ui::ThemeData &)>;

qint64 clampedStatut(qint64 statut)
{
    return std::clamp<qint64>(statut, 0, 2);
}

PropositionColor statutColor(qint64 statut)
{
    switch (clampedStatut(statut)) {
    case 1:
        return [](const ui::ThemeData &t) { return t.status.success; };
    case 2:
        return [](const ui::ThemeData &t) { return t.status.danger; };
    default:
        return [](const ui::ThemeData &t) { return t.status.info; };
    }
}

// A full-width box tinted with its colour, its text bold and centred in that colour.
class PropositionAlert : public QWidget
{
public:
    PropositionAlert(const QString &text, PropositionColor color, QWidget *parent)
        : QWidget(parent)
        , m_color(color)
    {
        setObjectName(QStringLiteral("propositionAlert"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(AppSpacing::sm, AppSpacing::xs, AppSpacing::sm, AppSpacing::xs);
        auto *label = new ui::Label(
            text,
            [color](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withWeight(700).withColor(color(t)); },
            this);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = m_color(ui::currentTheme());
        tint.setAlphaF(0.12F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(rect(), AppRadius::sm, AppRadius::sm);
    }

private:
    PropositionColor m_color;
};

} // namespace

PropositionBlock::PropositionBlock(ProviderContainer &container, const NotificationProposition &proposition,
                                   qint64 userId, std::function<void()> afterAnswer, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_proposition(proposition)
    , m_afterAnswer(std::move(afterAnswer))
    , m_answer(this,
               {.setBusy = [this](bool busy) { setBusy(busy); },
                .showError =
                    [this](const QString &message) {
                        if (!message.isEmpty())
                            ui::showSnack(this, message, true);
                    },
                .onUnexpected =
                    [this](std::exception_ptr) { ui::showSnack(this, QStringLiteral("Action impossible."), true); }})
{
    setObjectName(QStringLiteral("propositionBlock"));
    const qint64 statut = proposition.statut;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);
    const bool proposer = proposition.idProposeur == userId;
    const bool asked = proposition.idProposee == userId;
    if (proposer)
        column->addWidget(new PropositionAlert(
            QStringLiteral("Votre proposition ") + stateLabel(statut) + QLatin1Char('.'), statutColor(statut), this));
    if (asked) {
        if (statut == 1)
            column->addWidget(
                new PropositionAlert(QStringLiteral("Vous avez accepté ce match."), statutColor(1), this));
        if (statut == 2)
            column->addWidget(new PropositionAlert(QStringLiteral("Vous avez refusé ce match."), statutColor(2), this));
        auto *hint = new ui::Label(
            QStringLiteral("Veuillez cliquer sur Accepter pour confirmer votre participation."),
            [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }, this);
        hint->setWordWrap(true);
        column->addWidget(hint);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(AppSpacing::grid);
        m_accept = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Accepter"), this);
        m_accept->setObjectName(QStringLiteral("acceptProposition"));
        m_accept->setIconName(QStringLiteral("check"));
        m_refuse = new ui::Button(ui::Button::Kind::Outlined, QStringLiteral("Refuser"), this);
        m_refuse->setObjectName(QStringLiteral("refuseProposition"));
        m_refuse->setIconName(QStringLiteral("close"));
        m_refuse->setDanger(true);
        connect(m_accept, &QPushButton::clicked, this, [this] { answer(true); });
        connect(m_refuse, &QPushButton::clicked, this, [this] { answer(false); });
        buttons->addWidget(m_accept, 1);
        buttons->addWidget(m_refuse, 1);
        column->addLayout(buttons);
        setBusy(false);
    }
    if (!proposer && !asked)
        column->addWidget(new PropositionAlert(
            QStringLiteral("Cette proposition ") + stateLabel(statut) + QLatin1Char('.'), statutColor(statut), this));
}

QString PropositionBlock::stateLabel(qint64 statut)
{
    switch (clampedStatut(statut)) {
    case 1:
        return QStringLiteral("a été acceptée");
    case 2:
        return QStringLiteral("a été refusée");
    default:
        return QStringLiteral("est en attente");
    }
}

void PropositionBlock::setBusy(bool busy)
{
    if (!m_accept)
        return;
    m_accept->setEnabled(!busy && m_proposition.statut != 1);
    m_refuse->setEnabled(!busy && m_proposition.statut != 2);
}

void PropositionBlock::answer(bool accept)
{
    // The follow-up runs even when the card was rebuilt meanwhile (the list re-emits once the
    // notification is marked read): the card that replaces this block must show the answer.
    auto answering = [](std::shared_ptr<NotificationsRepository> repository, qint64 id, bool accept,
                        std::function<void()> afterAnswer) -> QCoro::Task<> {
        auto responding = repository->respondToProposition(id, accept);
        co_await responding;
        afterAnswer();
    };
    m_answer.run(answering(m_container.read(notificationsRepositoryProvider), m_proposition.id, accept, m_afterAnswer));
}

} // namespace kelza
