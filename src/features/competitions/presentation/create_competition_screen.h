#pragma once

#include "features/auth/application/auth_state.h"
#include "features/competitions/application/competition_saving.h"
#include "features/competitions/data/models/competition.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"
#include "shared/widgets/cover_button.h"

#include <QDate>
#include <QPointer>
#include <QTime>

#include <optional>

namespace kelza {

class ManagerLine;
class MultiLineField;
class ProviderContainer;

namespace ui {
class Button;
class CheckBox;
class DropDown;
class Form;
class PickerField;
class TextField;
} // namespace ui

// The form that creates a competition, or edits the one it is given: its cover, name,
// season, category, gender, start date and time, description, the signed-in manager, and the
// acceptance of the terms. Saving needs the server; the cover goes once the competition is
// saved. When the cover fails after the competition was saved, the form stays open with the
// message and saving again updates that competition (it is never created twice). The page
// closes after a complete save.
class CreateCompetitionScreen : public ui::Page
{
    Q_OBJECT

public:
    static inline const QString termsMessage = QStringLiteral("Veuillez accepter les conditions.");
    // The cover's picture: at most this wide, JPEG at this quality.
    static constexpr ui::ImagePickOptions coverOptions{1600, 85};
    // The offered start dates, from today.
    static constexpr int firstDay = -1095;
    static constexpr int lastDay = 1825;

    explicit CreateCompetitionScreen(ProviderContainer &container,
                                     std::optional<Competition> competition = std::nullopt, QWidget *parent = nullptr);
    bool isEditing() const { return m_competition.has_value(); }

    // Replaces the file dialog (tests).
    void setCoverPicker(ui::ImagePicker picker) { m_coverArea->setPicker(std::move(picker)); }
    // Asks for a cover; a chosen one is prepared (the form busy meanwhile) and shown.
    void pickCover();
    bool isPreparingCover() const { return m_coverArea->isPreparing(); }
    const std::optional<ui::PickedImage> &pickedCover() const { return m_coverArea->picked(); }
    // The competition the next save updates: the edited one, or the one this form created.
    std::optional<qint64> savedId() const { return m_savedId; }

    std::optional<QDate> startDate() const { return m_date; }
    std::optional<QTime> startTime() const { return m_time; }
    void setStartDate(const QDate &date);
    void setStartTime(const QTime &time);

    // What a save sends, from the fields as they are.
    CompetitionDraft draft() const;

    ui::Form *form() const { return m_form; }
    ui::TextField *nameField() const { return m_name; }
    ui::TextField *seasonField() const { return m_season; }
    ui::DropDown *categoryChoice() const { return m_category; }
    ui::DropDown *genderChoice() const { return m_gender; }
    ui::PickerField *dateField() const { return m_dateField; }
    ui::PickerField *timeField() const { return m_timeField; }
    MultiLineField *descriptionField() const { return m_description; }
    ui::CheckBox *termsBox() const { return m_terms; }
    ui::Button *submitButton() const { return m_submit; }

    // The time of an API text cut at every ":" with at least two parts (hour and minute, each
    // 0 when it is no number); none otherwise or when it names no time of day.
    static std::optional<QTime> storedTime(const std::optional<QString> &text);
    // The date of an API date or date-time; none when missing, empty or unreadable.
    static std::optional<QDate> storedDate(const std::optional<QString> &text);

private:
    ui::ScreenActionView saveView();
    QWidget *coverArea();
    QWidget *managerLine();
    void seed(const Competition &competition);
    void renderManager();
    void setBusy(bool busy);
    void submit();
    void finish(const SavedCompetition &saved);
    void pickDate();
    void pickTime();
    static QCoro::Task<> chooseDate(QPointer<CreateCompetitionScreen> self, QDate initial);
    static QCoro::Task<> chooseTime(QPointer<CreateCompetitionScreen> self, QTime initial);
    // Saves through saveCompetition(), keeping the picked picture's file while it is sent.
    static QCoro::Task<SavedCompetition> save(ProviderContainer *container, std::optional<qint64> id,
                                              CompetitionDraft draft, std::optional<ui::PickedImage> cover);

    ProviderContainer &m_container;
    std::optional<Competition> m_competition;
    std::optional<qint64> m_savedId;
    std::optional<QDate> m_date;
    std::optional<QTime> m_time;
    ProviderSubscription<AuthStatePtr> m_auth;
    ui::Form *m_form;
    ui::Button *m_submit;
    CoverButton *m_coverArea = nullptr;
    ManagerLine *m_manager = nullptr;
    ui::TextField *m_name = nullptr;
    ui::TextField *m_season = nullptr;
    ui::DropDown *m_category = nullptr;
    ui::DropDown *m_gender = nullptr;
    ui::PickerField *m_dateField = nullptr;
    ui::PickerField *m_timeField = nullptr;
    MultiLineField *m_description = nullptr;
    ui::CheckBox *m_terms = nullptr;
    ui::ScreenAction m_save;
};

} // namespace kelza
