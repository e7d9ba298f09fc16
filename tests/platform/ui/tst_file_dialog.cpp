#include "platform/ui/file_dialog.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kelza;
using namespace kelza::ui;

class TestFileDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_previous = QLocale();
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    void cleanupTestCase() { QLocale::setDefault(m_previous); }

    // The listing writes sizes, times and a folder's type in French, whatever the machine's
    // language; names and a file's type stay the model's.
    void listsInTheApplicationsLanguage_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        QTest::newRow("size") << QStringLiteral("photo.png") << 1 << QStringLiteral("4,88 Kio");
        QTest::newRow("time") << QStringLiteral("photo.png") << 3 << QStringLiteral("17/12/2026 12:50");
        QTest::newRow("name") << QStringLiteral("photo.png") << 0 << QStringLiteral("photo.png");
        QTest::newRow("folder's type") << QStringLiteral("Vacances") << 2 << QStringLiteral("Dossier");
        QTest::newRow("folder's size") << QStringLiteral("Vacances") << 1 << QString();
    }

    void listsInTheApplicationsLanguage()
    {
        QFETCH(QString, entry);
        QFETCH(int, column);
        QFETCH(QString, shown);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("photo.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'x'));
        file.close();
        const QDateTime modified(QDate(2026, 12, 17), QTime(12, 50));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Vacances")));

        QFileSystemModel files;
        const QModelIndex root = files.setRootPath(folder.path());
        LocalisedFileListing listing;
        listing.setSourceModel(&files);
        QTRY_COMPARE(files.rowCount(root), 2);
        const QModelIndex source = files.index(folder.filePath(entry), column);
        QVERIFY(source.isValid());
        QCOMPARE(listing.mapFromSource(source).data().toString(), shown);
    }

    // The toolkit's dialog lists the folder through the listing; choosing a file returns its
    // path, cancelling nothing.
    void theDialogListsInFrenchAndReturnsTheChoice_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void theDialogListsInFrenchAndReturnsTheChoice()
    {
        QFETCH(bool, choose);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("photo.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'x'));
        file.close();
        // What the dialog's list shows once the folder is read; then the user's answer, given
        // again at each tick while the dialog stays open, and a refusal once it is plainly
        // stuck, so that the test fails instead of waiting for ever.
        QStringList sizesShown;
        QTimer poll;
        int polls = 0;
        connect(&poll, &QTimer::timeout, this, [&] {
            QFileDialog *dialog = nullptr;
            for (QWidget *window : QApplication::topLevelWidgets())
                dialog = window->isVisible() && qobject_cast<QFileDialog *>(window)
                    ? qobject_cast<QFileDialog *>(window)
                    : dialog;
            if (!dialog)
                return;
            const auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
            const int rows = list ? list->model()->rowCount(list->rootIndex()) : 0;
            if (++polls < 200 && rows == 0)
                return;
            if (sizesShown.isEmpty()) {
                for (int row = 0; row < rows; ++row)
                    sizesShown.append(list->model()->index(row, 1, list->rootIndex()).data().toString());
            }
            if (choose && polls < 1000) {
                // Typed as a user would: selectFile leaves the name field alone while it has the focus.
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                if (name)
                    name->setText(QStringLiteral("photo.png"));
                static_cast<QDialog *>(dialog)->accept();
            } else {
                dialog->reject();
            }
        });
        poll.start(20);
        const std::optional<QString> chosen =
            openFileName(nullptr, QStringLiteral("Choisir une image"), folder.path(), QStringLiteral("Images (*.png)"));
        poll.stop();
        QVERIFY(sizesShown.contains(QStringLiteral("4,88 Kio")));
        QCOMPARE(chosen, choose ? std::optional<QString>(folder.filePath(QStringLiteral("photo.png"))) : std::nullopt);
    }

private:
    QLocale m_previous;
};

KELZA_TEST_MAIN(TestFileDialog)
#include "tst_file_dialog.moc"
