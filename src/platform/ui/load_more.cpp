#include "platform/ui/load_more.h"

#include "platform/providers/error_message.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/spinner.h"
#include "platform/ui/theme_data.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza::ui {

LoadMore::LoadMore(QWidget *parent)
    : QWidget(parent)
    , m_more(new Button(Button::Kind::Outlined, QStringLiteral("Charger plus")))
    , m_spinner(new Spinner)
    , m_failure(new QWidget)
    , m_failureText(new Label(
          {}, [](const ThemeData &theme) { return theme.textTheme.bodyMedium.withColor(theme.colorScheme.error); }))
{
    m_more->setObjectName(QStringLiteral("loadMore"));
    m_failureText->setObjectName(QStringLiteral("loadMoreFailure"));
    m_failureText->setWordWrap(true);
    m_failureText->setAlignment(Qt::AlignCenter);
    auto *retry = new Button(Button::Kind::Text, QStringLiteral("Réessayer"));
    retry->setObjectName(QStringLiteral("loadMoreRetry"));
    auto *failure = new QVBoxLayout(m_failure);
    failure->setContentsMargins(0, 0, 0, 0);
    failure->setSpacing(AppSpacing::xxs);
    failure->addWidget(m_failureText);
    failure->addWidget(retry, 0, Qt::AlignHCenter);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, AppSpacing::sm, 0, AppSpacing::sm);
    layout->addStretch();
    layout->addWidget(m_more);
    layout->addWidget(m_spinner);
    layout->addWidget(m_failure, 1);
    layout->addStretch();
    connect(m_more, &QPushButton::clicked, this, &LoadMore::requested);
    connect(retry, &QPushButton::clicked, this, &LoadMore::requested);
    setState(State::Done);
}

void LoadMore::showMore()
{
    setState(State::More);
}

void LoadMore::showLoading()
{
    setState(State::Loading);
}

void LoadMore::showFailure(const std::exception_ptr &error)
{
    m_failureText->setText(errorMessageOf(error));
    setState(State::Failed);
}

void LoadMore::showDone()
{
    setState(State::Done);
}

QString LoadMore::failureText() const
{
    return m_state == State::Failed ? m_failureText->text() : QString();
}

void LoadMore::setState(State state)
{
    m_state = state;
    m_more->setVisible(state == State::More);
    m_spinner->setVisible(state == State::Loading);
    m_failure->setVisible(state == State::Failed);
    setVisible(state != State::Done);
}

} // namespace kelza::ui
