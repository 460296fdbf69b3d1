// SPDX-License-Identifier: GPL-3.0-or-later
#include "Traductions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace
{

// Qt's catalogue, plus the few texts of Qt 6's file dialog that it lacks
// (the type column of the file list says "Folder", "Drive"...).
class TraducteurQt : public QTranslator
{
  public:
    using QTranslator::QTranslator;

    QString translate(const char *contexte, const char *source, const char *desambiguisation,
                      int n) const override
    {
        QString texte = QTranslator::translate(contexte, source, desambiguisation, n);
        if (!texte.isEmpty() || qstrcmp(contexte, "QAbstractFileIconProvider") != 0)
            return texte;
        static const struct {
            const char *anglais, *francais;
        } kTypes[] = {{"Drive", "Lecteur"}, {"Folder", "Dossier"},     {"%1 File", "Fichier %1"},
                      {"File", "Fichier"},  {"Shortcut", "Raccourci"}, {"Unknown", "Inconnu"}};
        for (const auto &t : kTypes)
            if (qstrcmp(source, t.anglais) == 0)
                return QString::fromUtf8(t.francais);
        return texte;
    }
};

} // namespace

QTranslator *chargerTraductionsQt(QCoreApplication &app)
{
    auto *traducteur = new TraducteurQt(&app);
    // The programs speak French whatever the user's locale.
    if (!traducteur->load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traducteur)) {
        delete traducteur;
        return nullptr;
    }
    return traducteur;
}
