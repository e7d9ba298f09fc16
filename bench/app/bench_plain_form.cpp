// A second reference: the plainest sign-in page stock Qt Widgets can paint (a title, two
// fields and a button, in the client's text font and the default style), ending once its
// first frame is painted.

#include "first_frame_probe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setFont(clientTextFont());
    FirstFrameProbe probe;
    QWidget window;
    likeTheClientWindow(window);
    auto *form = new QVBoxLayout(&window);
    form->addStretch();
    form->addWidget(new QLabel(QStringLiteral("Connectez-vous à votre compte")));
    auto *identifier = new QLineEdit;
    identifier->setPlaceholderText(QStringLiteral("Email ou téléphone"));
    form->addWidget(identifier);
    auto *password = new QLineEdit;
    password->setPlaceholderText(QStringLiteral("Mot de passe"));
    password->setEchoMode(QLineEdit::Password);
    form->addWidget(password);
    form->addWidget(new QPushButton(QStringLiteral("Se connecter")));
    form->addStretch();
    window.show();
    return application.exec();
}
