/*
 * Creates or edits a subscription plan through one form card, which the constructor fills at once,
 * leaves blank, or hides until the plans list brings the plan of the given id. Picking a picture
 * runs through m_prepare and saving through m_save; both report to setBusy(), and isBusy() keeps
 * one from starting while the other runs. m_edited decides what a save does: while it is empty
 * submit() creates a plan, once set it updates that one. finish() sets it when only the picture
 * failed, and otherwise closes the page with the saved plan.
 */
#include "features/admin/presentation/admin_plan_form_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "core/network/failure.h"
#include "features/admin/application/admin_providers.h"
#include "features/admin/application/plan_price.h"
#include "features/admin/presentation/widgets/plan_image_preview.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/spinner.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toggle_switch.h"
#include "shared/widgets/multi_line_field.h"
#include "shared/widgets/surface_card.h"

#include <QLineEdit>

#include <algorithm>

namespace kelza {

namespace {

constexpr int kPlanFormMaxWidth = 560; // kit: allow the column of the plan form
constexpr int kPlanFormDescriptionLines = 4;
constexpr int kPlanFormDescriptionMaxLines = 8;
constexpr int kPlanSpinnerSize = 36; // kit: allow the size of the page's progress indicator

// A name made only of spaces counts as missing. The trimmed copy serves this test alone: submit()
// passes the text on as typed.
QString checkPlanName(const QString &text)
{
    return text.trimmed().isEmpty() ? AdminPlanFormScreen::nameRequired : QString();
}

void showPlanSnack(QWidget *page, const QString &message)
{
    if (!message.isEmpty())
        ui::showSnack(page, message, true);
}

} // namespace

AdminPlanFormScreen::AdminPlanFormScreen(ProviderContainer &container, std::optional<qint64> id,
                                         std::optional<Plan> plan, QWidget *parent)
    : AdminScaffold(container, AdminSection::plans, parent)
    , m_container(container)
    , m_isEdit(id.has_value() || plan.has_value())
    , m_id(id)
    , m_picker(&ui::pickImage)
    , m_waiting(new ui::AsyncView)
    , m_save(this,
             {.setBusy = [this](bool busy) { setBusy(busy); },
              .showError = [this](const QString &message) { showPlanSnack(this, message); }})
    , m_prepare(this,
                {.setBusy = [this](bool busy) { setBusy(busy); },
                 .showError = [this](const QString &message) { showPlanSnack(this, message); }})
{
    setTitle(m_isEdit ? QStringLiteral("Modifier le plan d'abonnement") : QStringLiteral("Créer un plan d'abonnement"));
    setMaxWidth(kPlanFormMaxWidth);
    setBodyMargins(QMargins(AppSpacing::lg, AppSpacing::lg, AppSpacing::lg, AppSpacing::lg));

    m_waiting->setObjectName(QStringLiteral("planWaiting"));
    // A retry only invalidates the list; the new answer comes back through the subscription to
    // showPlans().
    m_waiting->setStandardStates(1, kPlanSpinnerSize, [this] { m_container.invalidate(plansListProvider); });
    m_waiting->setPlaceholder(new ui::Spinner(kPlanSpinnerSize));
    addSection(m_waiting);
    // buildForm() sets m_form and the field pointers, so it has to run before the leave question,
    // fill() and renderPreview(), which use them.
    m_card = new SurfaceCard(buildForm(), QMargins(AppSpacing::xl, AppSpacing::xl, AppSpacing::xl, AppSpacing::xl));
    m_card->setObjectName(QStringLiteral("planFormCard"));
    addSection(m_card);
    askBeforeLeaving([this] { return m_form->isChanged(); });

    // A plan passed in wins over an id: no list is read, and later saves take their id from the
    // plan itself.
    if (plan) {
        fill(*plan);
    } else if (m_id) {
        m_card->hide();
        m_plans = container.listen(this, plansListProvider,
                                   [this](const AsyncValue<QList<Plan>> &plans) { showPlans(plans); });
        // Shows the state the list is in right now; if it already holds the plan, the card is back
        // before the constructor ends.
        showPlans(m_plans.read());
    } else {
        m_waiting->hide();
        // The form as built, with the switch on, becomes the baseline, so leaving a blank form
        // untouched does not count as a change.
        m_form->markUnchanged();
    }
    renderPreview();
}

QWidget *AdminPlanFormScreen::buildForm()
{
    m_form = new ui::Form;
    auto *heading =
        new ui::Label(m_isEdit ? QStringLiteral("Modifier le plan") : QStringLiteral("Créer un plan d'abonnement"),
                      [](const ui::ThemeData &t) { return t.textTheme.headlineSmall; });
    heading->setAlignment(Qt::AlignHCenter);
    heading->setMaxLines(2);
    m_form->addRow(heading);
    auto *intro = new ui::Label(QStringLiteral("Remplissez les informations."),
                                [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
    intro->setAlignment(Qt::AlignHCenter);
    m_form->addRow(intro);

    m_preview = new PlanImagePreview(m_container.read(networkImageLoaderProvider).get());
    m_form->addRow(m_preview, Qt::AlignHCenter);
    m_pickButton = new ui::Button(ui::Button::Kind::Outlined, QStringLiteral("Téléchargez l'image du plan"));
    m_pickButton->setObjectName(QStringLiteral("pickPlanImage"));
    m_pickButton->setIconName(QStringLiteral("image"));
    connect(m_pickButton, &QPushButton::clicked, this, &AdminPlanFormScreen::pickPicture);
    m_form->addRow(m_pickButton);

    m_name = new ui::TextField(QStringLiteral("Nom"));
    m_name->setObjectName(QStringLiteral("planName"));
    m_name->setPrefixIconName(QStringLiteral("badge"));
    m_name->setMaxLength(text_limits::name);
    m_form->addField(m_name, &checkPlanName);
    connect(m_name, &ui::TextField::textChanged, this, &AdminPlanFormScreen::renderPreview);

    m_price = new ui::TextField(QStringLiteral("Prix"));
    m_price->setObjectName(QStringLiteral("planPrice"));
    m_price->setPrefixIconName(QStringLiteral("payments"));
    // The hint only guides input methods such as on-screen keyboards; checkPrice() is what refuses
    // a bad text.
    m_price->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_price->setSuffixWidget(
        new ui::Label(QStringLiteral("F CFA"), [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }));
    m_form->addField(m_price, &AdminPlanFormScreen::checkPrice);

    m_description = new MultiLineField(QStringLiteral("Description"), kPlanFormDescriptionLines);
    m_description->setObjectName(QStringLiteral("planDescription"));
    m_description->setMaxLines(kPlanFormDescriptionMaxLines);
    m_description->setMaxLength(text_limits::otherText);
    // The check returns an empty message for whatever is typed, so the description is optional.
    m_form->addCheckedInput(m_description, [] { return QString(); });

    m_active = new ui::Switch(QStringLiteral("Plan actif"));
    m_active->setObjectName(QStringLiteral("planActive"));
    m_active->setSubtitle(QStringLiteral("Visible par les équipes."));
    m_active->setChecked(true);
    m_form->addRow(m_active);
    // The switch and the picture are not added as checked fields, so their values are tracked by
    // hand; otherwise changing just one of them would not make the form count as changed.
    m_form->trackValue([this] { return m_active->isChecked(); });
    m_form->trackValue([this] { return m_picked ? QVariant(m_picked->filePath()) : QVariant(); });

    m_submit = new ui::Button(ui::Button::Kind::Filled,
                              m_isEdit ? QStringLiteral("ENREGISTRER LE PLAN") : QStringLiteral("CRÉER LE PLAN"));
    m_submit->setObjectName(QStringLiteral("submitPlan"));
    m_form->setSubmitButton(m_submit);
    connect(m_form, &ui::Form::submitted, this, &AdminPlanFormScreen::submit);
    return m_form;
}

// Uses the same parser as submit(), so a text accepted here also gives a price there.
QString AdminPlanFormScreen::checkPrice(const QString &text)
{
    return planPriceFromText(text) ? QString() : invalidPrice;
}

bool AdminPlanFormScreen::isBusy() const
{
    return m_save.isRunning() || m_prepare.isRunning();
}

// Looks for a value before looking at errors, so a list that still holds the plan fills the form
// even if a newer read is running or has failed. Reading *m_id is valid because the constructor
// subscribes only when an id was given. An error shows once loading is over; during a retry the
// spinner takes its place.
void AdminPlanFormScreen::showPlans(const AsyncValue<QList<Plan>> &plans)
{
    if (m_filled)
        return;
    if (plans.hasValue()) {
        const QList<Plan> &list = plans.value();
        const auto found =
            std::find_if(list.cbegin(), list.cend(), [this](const Plan &plan) { return plan.id == *m_id; });
        if (found != list.cend()) {
            fill(*found);
            return;
        }
    }
    // The plan is awaited (the Part's indicator), or the list failed: its error and "Réessayer".
    if (plans.hasError() && !plans.isLoading())
        m_waiting->showError(plans.error());
    else
        m_waiting->showLoading();
}

// Runs its body once: m_filled turns later calls away. `plan` may refer into the list that the
// subscription delivered, which is why the subscription is dropped last, after the final use of
// `plan`.
void AdminPlanFormScreen::fill(const Plan &plan)
{
    if (m_filled)
        return;
    m_filled = true;
    m_edited = plan;
    m_name->setText(plan.nom);
    m_price->setText(planPriceText(plan.prix));
    m_description->setText(plan.description.value_or(QString()));
    // Status 1 turns the switch on; any other code leaves it off.
    m_active->setChecked(plan.statut == 1);
    // Must follow the setters above, so that the loaded values become the baseline and do not
    // count as the user's changes.
    m_form->markUnchanged();
    m_waiting->hide();
    m_card->show();
    renderPreview();
    // Later changes of the list never overwrite what is typed.
    m_plans = {};
}

// Called on each change of the name too, since the stored view is given the name along with the
// picture. Once a picture is picked it stays in the preview, and neither typing nor fill()
// replaces it.
void AdminPlanFormScreen::renderPreview()
{
    if (m_picked)
        return;
    m_preview->showStored(m_edited ? m_edited->image : std::nullopt, m_name->text());
}

// Shared by both actions: when one reports false, isBusy() still keeps the controls locked if the
// other is running.
void AdminPlanFormScreen::setBusy(bool busy)
{
    const bool anyBusy = busy || isBusy();
    m_form->setBusy(anyBusy);
    m_pickButton->setEnabled(!anyBusy);
    m_active->setEnabled(!anyBusy);
}

// A cancelled choice returns before anything changes, so an earlier picture stays. That picture is
// also kept while the new one is prepared, and is replaced only when the result arrives.
void AdminPlanFormScreen::pickPicture()
{
    if (isBusy() || !m_picker)
        return;
    const std::optional<QString> path = m_picker(this, ui::ImageSource::Gallery);
    if (!path)
        return;
    m_prepare.run(ui::prepareImageInBackground(*path, pictureOptions), [this](ui::PickedImage picked) {
        m_picked = std::move(picked);
        // The path is read from m_picked because `picked` has just been moved from.
        m_preview->showPicked(m_picked->filePath());
        m_pickButton->setText(QStringLiteral("Changer l'image"));
    });
}

void AdminPlanFormScreen::submit()
{
    if (isBusy())
        return;
    const std::optional<double> price = planPriceFromText(m_price->text());
    if (!price)
        return;
    // The draft leaves without its picture; save() adds it from its own copy.
    PlanDraft draft{m_name->text(), *price, m_description->text(), m_active->isChecked(), std::nullopt};
    std::optional<qint64> id;
    if (m_edited)
        id = m_edited->id;
    // Noted before the save starts, because finish() may set m_edited and the difference between
    // creating and updating would then be lost.
    const bool creating = !m_edited;
    // m_picked is copied, not moved, so the form still has the picture to send again if this
    // attempt fails.
    m_save.run(save(&m_container, id, std::move(draft), m_picked),
               [this, creating](SavedPlan saved) { finish(saved, creating); });
}

// Static and given its arguments by value: the coroutine keeps them in its own frame across the
// wait and reads nothing from the screen. The container is the exception, passed as a pointer, and
// has to outlive the task.
QCoro::Task<SavedPlan> AdminPlanFormScreen::save(ProviderContainer *container, std::optional<qint64> id,
                                                 PlanDraft draft, std::optional<ui::PickedImage> picture)
{
    // The picked picture's file lives as long as this copy of it: until the upload is over.
    if (picture)
        draft.picture = PickedFile{picture->filePath(), picture->fileName()};
    co_return co_await savePlan(container, id, std::move(draft));
}

// Takes one of two ways out. Say a new plan gets id 7 but its picture fails: m_edited becomes plan
// 7, m_createdHere becomes true and the page stays open. The next submit() passes id 7 with
// creating false; if it succeeds, the message is still "Plan créé." and the page closes.
void AdminPlanFormScreen::finish(const SavedPlan &saved, bool creating)
{
    if (saved.pictureFailure) {
        // The plan exists: from now on a save updates it.
        m_edited = saved.plan;
        // The old value is kept in the test because a second picture failure arrives with creating
        // false, and a plain assignment would then forget that the plan was created here.
        m_createdHere = m_createdHere || creating;
        showPlanSnack(this, ui::expectedFailureMessage(saved.pictureFailure).value_or(Failure::fallbackMessage()));
        return;
    }
    ui::showSnack(this, creating || m_createdHere ? QStringLiteral("Plan créé.") : QStringLiteral("Plan mis à jour."));
    // The saved plan is handed back as the result of the page.
    Navigation(m_container).pop(saved.plan);
}

} // namespace kelza
