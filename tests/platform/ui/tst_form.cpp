#include "core/network/failure.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/form.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/text_field.h"
#include "support/test_main.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <boost/json/parse.hpp>

using namespace kelza;
using namespace kelza::ui;

namespace {

QString required(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("Champ requis") : QString();
}

// The refusal of a server that answered `errors` (a JSON object) with `message`.
Failure refusal(const QString &message, const char *errors)
{
    return Failure(message, 422, boost::json::parse(errors).as_object());
}

QCoro::Task<> refuse(Failure failure)
{
    throw failure;
    co_return;
}

// A form of two required fields and a submit button, shown.
struct Fixture
{
    Fixture()
    {
        form.addField(first, &required);
        form.addField(second, &required);
        form.setSubmitButton(submit);
        form.resize(400, form.sizeHint().height());
        form.show();
    }

    QList<QRect> geometries() const { return {first->geometry(), second->geometry(), submit->geometry()}; }

    Form form;
    TextField *first = new TextField(QStringLiteral("Premier"));
    TextField *second = new TextField(QStringLiteral("Second"));
    Button *submit = new Button(Button::Kind::Filled, QStringLiteral("Envoyer"));
};

// The fixture's form whose fields the server calls "nom" and "prenoms", and an action of it.
struct ServerFixture : Fixture
{
    ServerFixture()
    {
        form.setServerField(QStringLiteral("nom"), first);
        form.setServerField(QStringLiteral("prenoms"), second);
    }

    void answer(const Failure &failure) { send.run(refuse(failure)); }

    ScreenAction send{&form, form.actionView()};
};

// The ways a form may begin: the input each shape adds first is not a text field, or is not
// the first one added.
enum class Shape { ChoiceFirst, PickersFirst, ChoiceAsRow, SkipsHiddenAndLocked };

// Fills `form` in `shape` above a text field, and gives the input expected to take the focus.
InputDecorator *fill(Form &form, Shape shape)
{
    InputDecorator *expected = nullptr;
    switch (shape) {
    case Shape::ChoiceFirst:
        expected = form.addChoice(new DropDown(QStringLiteral("Choisir une activité")));
        break;
    case Shape::PickersFirst: {
        form.addRow(new QWidget);
        auto *date = new PickerField(QStringLiteral("Date"));
        form.addFieldRow({date, new PickerField(QStringLiteral("Heure"))});
        expected = date;
        break;
    }
    case Shape::ChoiceAsRow:
        expected = new DropDown(QStringLiteral("Catégorie"));
        form.addRow(expected);
        break;
    case Shape::SkipsHiddenAndLocked: {
        form.addField(new TextField(QStringLiteral("Titre")))->hide();
        form.addChoice(new DropDown(QStringLiteral("Équipe")))->setEnabled(false);
        expected = form.addCheckedInput(new TextField(QStringLiteral("Description")), [] { return QString(); });
        break;
    }
    }
    form.addField(new TextField(QStringLiteral("Lieu")));
    return expected;
}

} // namespace

class TestForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstFieldTakesTheFocusWhenShown()
    {
        Fixture f;
        QCOMPARE(f.form.window()->focusWidget(), f.first->lineEdit());
    }

    // The first input in the form's order takes the focus, whatever its kind.
    void firstInputTakesTheFocusWhenShown_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::newRow("a choice") << Shape::ChoiceFirst;
        QTest::newRow("a row of pickers") << Shape::PickersFirst;
        QTest::newRow("a choice added as a row") << Shape::ChoiceAsRow;
        QTest::newRow("after a hidden field and a locked choice") << Shape::SkipsHiddenAndLocked;
    }

    void firstInputTakesTheFocusWhenShown()
    {
        QFETCH(Shape, shape);
        Form form;
        InputDecorator *expected = fill(form, shape);
        form.show();
        QCOMPARE(form.focusWidget(), expected->focusProxy());
    }

    void enterInAnyFieldSubmitsAValidForm_data()
    {
        QTest::addColumn<int>("field");
        QTest::newRow("first") << 0;
        QTest::newRow("second") << 1;
    }

    void enterInAnyFieldSubmitsAValidForm()
    {
        QFETCH(int, field);
        Fixture f;
        QSignalSpy submitted(&f.form, &Form::submitted);
        f.first->setText(QStringLiteral("a"));
        f.second->setText(QStringLiteral("b"));
        QTest::keyClick(f.form.fields().at(field)->lineEdit(), Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
    }

    void invalidFieldsShowTheirMessageAndNothingIsSubmitted()
    {
        Fixture f;
        QSignalSpy submitted(&f.form, &Form::submitted);
        f.second->setText(QStringLiteral("b"));
        f.submit->click();
        QCOMPARE(submitted.size(), 0);
        QCOMPARE(f.first->errorText(), QStringLiteral("Champ requis"));
        QCOMPARE(f.second->errorText(), QString());

        f.first->setText(QStringLiteral("a"));
        f.submit->click();
        QCOMPARE(submitted.size(), 1);
        QVERIFY(!f.first->hasError());
    }

    // An error is about the text it was given for: the field the user changes loses it at
    // once, the others keep theirs until the next submit.
    void correctedFieldLosesItsError()
    {
        Fixture f;
        f.submit->click();
        QVERIFY(f.first->hasError() && f.second->hasError());

        QTest::keyClicks(f.first->lineEdit(), QStringLiteral("a"));
        QVERIFY(!f.first->hasError());
        QCOMPARE(f.second->errorText(), QStringLiteral("Champ requis"));

        // A refusal of the server shown under its field goes the same way.
        f.first->setErrorText(QStringLiteral("Ce champ ne doit pas dépasser 100 caractères."));
        QTest::keyClick(f.first->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!f.first->hasError());
    }

    // Each refused field shows its own message; the first of them on the page takes the focus,
    // whatever the order the server gave; a field the form does not have goes to the error line.
    void serverRefusalGoesUnderItsFields()
    {
        ServerFixture f;
        f.second->setFocus();
        f.answer(refusal(QStringLiteral("Les prénoms sont requis."),
                         R"({"prenoms":["Les prénoms sont requis."],
                             "nom":["Ce champ ne doit pas dépasser 100 caractères.","Autre"],
                             "avatar":["La photo est requise."]})"));
        QCOMPARE(f.first->errorText(), QStringLiteral("Ce champ ne doit pas dépasser 100 caractères."));
        QCOMPARE(f.second->errorText(), QStringLiteral("Les prénoms sont requis."));
        QCOMPARE(f.form.error(), QStringLiteral("La photo est requise."));
        QCOMPARE(f.form.window()->focusWidget(), f.first->lineEdit());

        // Sent again, the texts lose the messages about the texts sent before.
        f.first->setText(QStringLiteral("a"));
        f.second->setText(QStringLiteral("b"));
        QSignalSpy submitted(&f.form, &Form::submitted);
        f.submit->click();
        QCOMPARE(submitted.size(), 1);
        QVERIFY(!f.first->hasError() && !f.second->hasError());

        // The next refusal replaces the messages of the last one.
        f.answer(refusal(QStringLiteral("Le nom est requis."), R"({"nom":["Le nom est requis."]})"));
        QCOMPARE(f.first->errorText(), QStringLiteral("Le nom est requis."));
        QVERIFY(!f.second->hasError());
        QCOMPARE(f.form.error(), QString());
    }

    // A message the user could not read or act on under its field is shown as the form's.
    void refusalOfAFieldNotShownIsTheFormsMessage_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("unknown to the form") << QStringLiteral("telephone");
        QTest::newRow("locked") << QStringLiteral("nom");
        QTest::newRow("hidden") << QStringLiteral("prenoms");
    }

    void refusalOfAFieldNotShownIsTheFormsMessage()
    {
        QFETCH(QString, field);
        ServerFixture f;
        Form::setLocked(f.first, true);
        f.second->hide();
        f.answer(Failure(QStringLiteral("Valeur refusée."), 422,
                         boost::json::object{{field.toStdString(), boost::json::array{"Valeur refusée."}}}));
        QCOMPARE(f.form.error(), QStringLiteral("Valeur refusée."));
        QVERIFY(!f.first->hasError() && !f.second->hasError());
    }

    // A refusal without field errors is the form's message, as any other failure.
    void refusalWithoutFieldsIsTheFormsMessage()
    {
        ServerFixture f;
        f.answer(Failure(QStringLiteral("Identifiant ou mot de passe incorrect."), 422));
        QCOMPARE(f.form.error(), QStringLiteral("Identifiant ou mot de passe incorrect."));
        QVERIFY(!f.first->hasError() && !f.second->hasError());
    }

    void firstRefusedFieldIsScrolledIntoView()
    {
        QScrollArea area;
        auto *form = new Form;
        for (int i = 0; i < 12; ++i) {
            auto *filler = new QWidget;
            filler->setFixedHeight(80);
            form->addRow(filler);
        }
        auto *last = form->addField(new TextField(QStringLiteral("Lieu")));
        form->setServerField(QStringLiteral("lieu"), last);
        area.setWidget(form);
        area.setWidgetResizable(true);
        area.resize(400, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(area.verticalScrollBar()->value(), 0);

        form->showServerErrors(QStringLiteral("Lieu trop long."),
                               {{QStringLiteral("lieu"), QStringLiteral("Lieu trop long.")}});
        const QRect shown(last->mapTo(area.viewport(), QPoint()), last->size());
        QVERIFY2(area.viewport()->rect().contains(shown), "the refused field is in view");
        QCOMPARE(area.focusWidget(), last->lineEdit());
    }

    // A required choice stops the submit with its message until an item is chosen; choosing
    // clears the message and counts as a change.
    void requiredChoice()
    {
        Form form;
        auto *name = form.addField(new TextField(QStringLiteral("Nom")), &required);
        auto *choice = form.addChoice(new DropDown(QStringLiteral("Genre")), [](const QVariant &value) {
            return value.isValid() ? QString() : QStringLiteral("Choisissez un genre");
        });
        choice->addItem(QStringLiteral("Masculin"), QStringLiteral("Masculin"));
        choice->addItem(QStringLiteral("Féminin"), QStringLiteral("Féminin"));
        form.show();
        QSignalSpy submitted(&form, &Form::submitted);
        name->setText(QStringLiteral("Coupe"));
        form.submit();
        QCOMPARE(submitted.size(), 0);
        QCOMPARE(choice->errorText(), QStringLiteral("Choisissez un genre"));
        QVERIFY(form.isChanged());
        form.markUnchanged();
        choice->setCurrentIndex(1);
        QCOMPARE(choice->errorText(), QString());
        QVERIFY(form.isChanged());
        form.submit();
        QCOMPARE(submitted.size(), 1);
    }

    // An input that is no text field (a multi-line field) is checked with the others: every
    // invalid row shows its message at once, and a hidden one is not checked.
    void checkedInputStopsTheSubmitWithTheOthers()
    {
        Form form;
        auto *name = form.addField(new TextField(QStringLiteral("Nom")), &required);
        auto *other = new TextField(QStringLiteral("Description"));
        form.addCheckedInput(other, [other] { return required(other->text()); });
        form.show();
        QSignalSpy submitted(&form, &Form::submitted);
        form.submit();
        QCOMPARE(submitted.size(), 0);
        QCOMPARE(name->errorText(), QStringLiteral("Champ requis"));
        QCOMPARE(other->errorText(), QStringLiteral("Champ requis"));
        name->setText(QStringLiteral("a"));
        form.submit();
        QCOMPARE(submitted.size(), 0);
        other->setText(QStringLiteral("c"));
        form.submit();
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(other->errorText(), QString());
        other->setText({});
        other->hide();
        form.submit();
        QCOMPARE(submitted.size(), 2);
    }

    // Whichever way an input joins the form, a text past its limit stops the submit with the
    // excess in place of the input's own message.
    void textPastItsLimitStopsTheSubmit_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("field with a check") << 0;
        QTest::newRow("field without a check") << 1;
        QTest::newRow("checked input") << 2;
        QTest::newRow("input added as a row") << 3;
    }

    void textPastItsLimitStopsTheSubmit()
    {
        QFETCH(int, way);
        Form form;
        auto *input = new TextField(QStringLiteral("Description"));
        input->setMaxLength(10);
        switch (way) {
        case 0:
            form.addField(input, &required);
            break;
        case 1:
            form.addField(input);
            break;
        case 2:
            form.addCheckedInput(input, [input] { return required(input->text()); });
            break;
        default:
            form.addRow(input);
        }
        form.show();
        QSignalSpy submitted(&form, &Form::submitted);
        input->setText(QString(14, u'a'));
        input->setErrorText({});
        form.submit();
        QCOMPARE(submitted.size(), 0);
        QCOMPARE(input->errorText(), QStringLiteral("10 caractères maximum : 4 de trop"));
        QCOMPARE(input->text(), QString(14, u'a'));
        input->setText(QString(10, u'a'));
        form.submit();
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(input->errorText(), QString());
    }

    void busyFormRefusesASecondSubmit()
    {
        Fixture f;
        QSignalSpy submitted(&f.form, &Form::submitted);
        f.first->setText(QStringLiteral("a"));
        f.second->setText(QStringLiteral("b"));
        f.form.setBusy(true);
        QVERIFY(f.submit->isBusy());
        QTest::keyClick(f.first->lineEdit(), Qt::Key_Return);
        QCOMPARE(submitted.size(), 0);
        f.form.setBusy(false);
        QVERIFY(!f.submit->isBusy());
        QTest::keyClick(f.first->lineEdit(), Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
    }

    void lockedFieldIsKeptButNotChecked()
    {
        Fixture f;
        QSignalSpy submitted(&f.form, &Form::submitted);
        f.second->setText(QStringLiteral("b"));
        Form::setLocked(f.first, true);
        QVERIFY(!f.first->isEnabled());
        f.submit->click();
        QCOMPARE(submitted.size(), 1);
    }

    // Buttons of one row share it at equal widths whatever their texts, above the error line.
    void buttonRowSharesItsWidth()
    {
        Fixture f;
        auto *shortText = new Button(Button::Kind::Outlined, QStringLiteral("Un"));
        auto *longText = new Button(Button::Kind::Outlined, QStringLiteral("Un texte bien plus long"));
        f.form.addButtonRow({shortText, longText});
        f.form.resize(400, f.form.sizeHint().height());
        QCoreApplication::processEvents();
        QCOMPARE(shortText->width(), longText->width());
        QCOMPARE(shortText->y(), longText->y());
        QVERIFY(shortText->geometry().right() < longText->x());
        QVERIFY(longText->geometry().bottom() < f.submit->y());
    }

    // Field errors and the form's error take space kept for them.
    void messagesMoveNothing()
    {
        Fixture f;
        const QList<QRect> before = f.geometries();
        const int height = f.form.sizeHint().height();
        f.submit->click();
        f.form.setError(QStringLiteral("Le serveur a refusé."));
        QVERIFY(f.first->hasError());
        QCoreApplication::processEvents();
        QCOMPARE(f.geometries(), before);
        QCOMPARE(f.form.sizeHint().height(), height);
        QCOMPARE(f.form.error(), QStringLiteral("Le serveur a refusé."));
    }
};

KELZA_TEST_MAIN(TestForm)
#include "tst_form.moc"
