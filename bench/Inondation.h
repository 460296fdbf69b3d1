// SPDX-License-Identifier: GPL-3.0-or-later
// Devices gone mad beside a game: buzzer sets whose buttons nobody chose,
// each a pipe that a thread of its own fills with about ten thousand
// events a second, read by the game's device layer while it plays.
#pragma once

#include "Factices.h"
#include "GestionManettes.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class Inondation
{
  public:
    Inondation(EntreesJoueurs &entrees, Timers &timers, int appareils)
    {
        auto m = std::make_unique<factices::MoniteurFactice>();
        for (int i = 0; i < appareils; ++i) {
            tubes_.push_back(std::make_unique<factices::Tube>());
            m->presents.push_back(
                factices::buzz(*tubes_.back(), leds_, QStringLiteral("FLOT%1").arg(i)));
        }
        gestion_ = std::make_unique<manettes::GestionManettes>(entrees, timers, std::move(m),
                                                               leds_.racine());
        gestion_->demarrer();
        for (auto &t : tubes_) {
            const int fd = t->ecriture();
            // Never blocked: a full pipe drops the block, as the kernel does.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            threads_.emplace_back([fd, this] {
                std::vector<input_event> bloc;
                for (int i = 0; i < 100; ++i) {
                    bloc.push_back(
                        factices::appui(manettes::PremierBoutonBuzz + i % 20, (i / 20) % 2));
                    bloc.push_back(factices::syn());
                }
                while (!fin_) {
                    if (::write(fd, bloc.data(), bloc.size() * sizeof(input_event)) < 0)
                        return;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            });
        }
    }
    ~Inondation()
    {
        fin_ = true;
        for (auto &t : threads_)
            t.join();
    }

    qint64 evenementsLus() const { return gestion_->evenementsLus(); }

  private:
    std::vector<std::unique_ptr<factices::Tube>> tubes_;
    factices::DossierLeds leds_;
    std::unique_ptr<manettes::GestionManettes> gestion_;
    std::vector<std::thread> threads_;
    std::atomic<bool> fin_{false};
};
