#include "shared/widgets/follow_button.h"

#include "core/follow/follow_providers.h"
#include "core/follow/follow_repository.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/spinner.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kLoadingBox = 40; // kit: allow the box of the spinner, as high as the button
constexpr int kFollowSpinnerSize = AppIconSize::row;
constexpr int kOutlineOnDarkAlpha = 138; // 54 %

} // namespace

QString followersText(qint64 count)
{
    return QString::number(count) + QStringLiteral(" abonné") + (count >= 2 ? QStringLiteral("s") : QString());
}

FollowButton::FollowButton(ProviderContainer &container, const QString &tables, qint64 id, const QString &followLabel,
                           const QString &unfollowLabel, bool onDark, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_key{tables, id}
    , m_loading(new QWidget(this))
    , m_loaded(new QWidget(this))
    , m_follow(new ui::Button(ui::Button::Kind::Filled, followLabel, m_loaded))
    , m_unfollow(new ui::Button(ui::Button::Kind::Outlined, unfollowLabel, m_loaded))
    , m_count(new ui::Label(
          {},
          [onDark](const ui::ThemeData &t) {
              return onDark ? t.textTheme.labelLarge.withColor(t.brand.onGradient) : t.textTheme.labelLarge;
          },
          m_loaded))
    , m_toggle(this,
               {.setBusy = [this](bool busy) { setBusy(busy); },
                .showError =
                    [this](const QString &error) {
                        if (!error.isEmpty())
                            ui::showSnack(this, error, true);
                    },
                .showUnexpected = false})
{
    m_loading->setFixedSize(kLoadingBox, kLoadingBox);
    auto *spinnerBox = new QVBoxLayout(m_loading);
    spinnerBox->setContentsMargins(0, 0, 0, 0);
    spinnerBox->addWidget(new ui::Spinner(kFollowSpinnerSize, m_loading), 0, Qt::AlignCenter);

    m_follow->setIconName(QStringLiteral("notifications"));
    m_unfollow->setIconName(QStringLiteral("notifications_off"));
    if (onDark)
        m_unfollow->setColors(
            {.foreground = [](const ui::ThemeData &t) { return t.brand.onGradient; },
             .outline = [](const ui::ThemeData &t) { return ui::withAlpha(t.brand.onGradient, kOutlineOnDarkAlpha); }});
    connect(m_follow, &QPushButton::clicked, this, &FollowButton::toggle);
    connect(m_unfollow, &QPushButton::clicked, this, &FollowButton::toggle);
    auto *row = new ui::WrapLayout(AppSpacing::grid, AppSpacing::xs, m_loaded);
    // The count reads on the button's middle line, not at its top.
    row->setCentresLines(true);
    row->addWidget(m_follow);
    row->addWidget(m_unfollow);
    row->addWidget(m_count);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_loading);
    layout->addWidget(m_loaded);

    m_status = container.listen(this, followStatusProvider(m_key),
                                [this](const AsyncValue<FollowStatus> &status) { render(status); });
    render(m_status.read());
}

void FollowButton::render(const AsyncValue<FollowStatus> &status)
{
    // A reload keeps showing the status it replaces until the new one arrives.
    m_loading->setVisible(!status.hasValue() && !status.hasError());
    m_loaded->setVisible(status.hasValue());
    if (status.hasValue())
        showStatus(status.value());
}

void FollowButton::showStatus(const FollowStatus &status)
{
    m_following = status.following;
    m_follow->setVisible(!status.following);
    m_unfollow->setVisible(status.following);
    m_count->setText(followersText(status.followersCount));
}

void FollowButton::setBusy(bool busy)
{
    m_follow->setEnabled(!busy);
    m_unfollow->setEnabled(!busy);
}

void FollowButton::toggle()
{
    if (m_toggle.isRunning())
        return;
    m_toggle.run(
        sendToggle(&m_container, m_container.read(followRepositoryProvider), m_key, m_following, m_afterChange));
}

// The status is fetched again after a change, even when this button is gone by then.
QCoro::Task<> FollowButton::sendToggle(ProviderContainer *container, std::shared_ptr<FollowRepository> repository,
                                       FollowKey key, bool following, std::function<void()> afterChange)
{
    if (following)
        co_await repository->unfollow(key);
    else
        co_await repository->follow(key);
    container->invalidate(followStatusProvider(key));
    if (afterChange)
        afterChange();
}

} // namespace kelza
