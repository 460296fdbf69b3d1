// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the start-up figures: the least a Qt Widgets program does
// to show one window. Like the game and the editor, when
// MALVIDO_QUIT_WHEN_SHOWN is set it writes the monotonic clock once its
// window is first painted, then ends.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

class Fenetre : public QLabel
{
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent *e) override
    {
        QLabel::paintEvent(e);
        if (vu_ || !qEnvironmentVariableIsSet("MALVIDO_QUIT_WHEN_SHOWN"))
            return;
        vu_ = true;
        QTimer::singleShot(0, [] {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            std::printf("premier-affichage %lld\n",
                        static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
            std::fflush(stdout);
            std::_Exit(0);
        });
    }

  private:
    bool vu_ = false;
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Fenetre fenetre(QStringLiteral("Malvido"));
    fenetre.resize(1024, 768);
    fenetre.show();
    return app.exec();
}
