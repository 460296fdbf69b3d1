// The baseline of the start-up figure: the least a Qt Widgets program does
// to show one window. Like the game, it leaves once the window is shown
// when MALVIDO_QUIT_WHEN_SHOWN is set.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel fenetre(QStringLiteral("Malvido"));
    fenetre.resize(1024, 768);
    fenetre.show();
    if (qEnvironmentVariableIsSet("MALVIDO_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
