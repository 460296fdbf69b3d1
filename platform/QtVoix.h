// SPDX-License-Identifier: GPL-3.0-or-later
// Reading aloud through Qt TextToSpeech and speech-dispatcher, in the module
// malvido_voix. The engine lives on a thread of its own: its first start
// (several seconds, while speech-dispatcher starts) and its calls never
// hold the interface. A reading that does not end in time (an engine left
// "speaking" for ever without an audio server) is given up and the voice
// switched off, with one message.
#pragma once

#include "Voix.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <functional>

class QTextToSpeech;

// The engine's side, on its own thread.
class MoteurVoix : public QObject
{
    Q_OBJECT
  public:
    using QObject::QObject;

  public slots:
    void demarrer(const QString &moteur);
    void dire(quint64 numero, const QString &texte);
    void taire();

  signals:
    void pret(bool ok, const QString &raison, qint64 millisecondes);
    void termine(quint64 numero);

  private:
    QTextToSpeech *tts_ = nullptr;
    quint64 numero_ = 0;
    bool parle_ = false;
};

class QtVoix : public QObject, public Voix
{
    Q_OBJECT
  public:
    // `moteur`: the Qt TextToSpeech engine ("speechd" on Debian).
    explicit QtVoix(QString moteur = QStringLiteral("speechd"));
    ~QtVoix() override;

    void preparer() override;
    void dire(const QString &texte, std::function<void()> fini) override;
    void taire() override;
    QString prendreProbleme() override;
    bool disponible() const override { return !horsService_; }

    qint64 demarrageMs() const override { return demarrageMs_; }

  private:
    void finir(quint64 numero);
    void renoncer(const QString &raison);

    QString moteur_;
    QThread fil_;
    MoteurVoix *moteurVoix_ = nullptr;
    bool prepare_ = false;
    bool pret_ = false;
    bool horsService_ = false;
    QString probleme_;
    qint64 demarrageMs_ = -1;
    quint64 numero_ = 0;
    std::function<void()> fini_;
    QString texte_; // the reading waiting for the engine's start
    QTimer garde_;
};
