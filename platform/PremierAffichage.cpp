// SPDX-License-Identifier: GPL-3.0-or-later
#include "PremierAffichage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{

class Guetteur : public QObject
{
  public:
    explicit Guetteur(QString nom) : nom_(std::move(nom)) {}

  protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        // A window whose children cover it is never sent a paint event of
        // its own: the first paint of any of its widgets counts.
        if (!vu_ && evenement->type() == QEvent::Paint && objet->isWidgetType() &&
            static_cast<QWidget *>(objet)->window()->objectName() == nom_) {
            vu_ = true;
            // The rest of the window is painted and flushed in the same
            // pass: the clock is read once that pass is over.
            QTimer::singleShot(0, [] {
                timespec t{};
                clock_gettime(CLOCK_MONOTONIC, &t);
                std::printf("premier-affichage %lld\n",
                            static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

  private:
    QString nom_;
    bool vu_ = false;
};

} // namespace

void quitterAuPremierAffichage(const QString &nomFenetre)
{
    if (!qEnvironmentVariableIsSet("MALVIDO_QUIT_WHEN_SHOWN"))
        return;
    QCoreApplication::instance()->installEventFilter(new Guetteur(nomFenetre));
}
