// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a teacher meets it: what is painted on the card, what is
// kept of what was typed, and what a card from elsewhere keeps of its bytes.
#include "Fakes.h"
#include "FichierFiches.h"
#include "FormEdit.h"
#include "TestSupport.h"
#include "Themes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSysInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace
{

const QString kBase = QStringLiteral("BASE.MVQ");
const QColor kJaune(255, 255, 192), kVert(192, 255, 192);

// The editor as a user finds it: on screen, what waited for its first
// paint done, its lock taken.
void enAttente(FormEdit &f)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.session().attendreVerrou();
    QCoreApplication::processEvents();
}

struct Editeur {
    FakePlatform plateforme{QStringLiteral("MalvidoEdit")};
    TempProgramDir dossier;
    std::unique_ptr<FormEdit> fenetre;

    FormEdit &ouvrir(const std::vector<FicheQuestion> &cartes)
    {
        dossier.writeQuestions(kBase, cartes);
        dossier.writeThemes(kBase, {QStringLiteral("Un"), QStringLiteral("Deux")});
        fenetre = std::make_unique<FormEdit>(plateforme.platform(), dossier.path());
        enAttente(*fenetre);
        plateforme.dialogs.clear();
        return *fenetre;
    }
    FicheQuestion fiche(int n) const
    {
        FichierFiches f;
        f.open(dossier.file(kBase));
        return f.read(n);
    }
    void clic(QAbstractButton *b)
    {
        const bool marque = qobject_cast<QRadioButton *>(b) || qobject_cast<QCheckBox *>(b);
        QTest::mouseClick(b, Qt::LeftButton, {},
                          marque ? QPoint(6, b->height() / 2) : b->rect().center());
    }
};

std::vector<FicheQuestion> cartes(int nb)
{
    std::vector<FicheQuestion> out;
    for (int n = 1; n <= nb; ++n)
        out.push_back(makeQuestion(0, 1 + (n - 1) % 3, QStringLiteral("Q%1").arg(n)));
    return out;
}

// The colour painted inside a text box, in the corner of its text area
// away from the text.
QColor peint(ZoneTexte *w)
{
    const QImage image = w->grab().toImage();
    const QPoint coin = w->viewport()->geometry().bottomRight() - QPoint(4, 4);
    return image.pixelColor(coin);
}

// The good answer's box is painted yellow, the two others green.
void bonneEnJaune(FormEdit &f, int bonne, const char *quand)
{
    for (int i = 0; i < 3; ++i) {
        const QColor couleur = peint(control<ZoneTexte>(f, "TextReponse", i));
        EXPECT_EQ(couleur, i == bonne ? kJaune : kVert)
            << quand << ": answer " << i << " painted " << qPrintable(couleur.name());
    }
}

void taper(QWidget *w, const QString &texte)
{
    typeText(w, texte);
}

} // namespace

TEST(Enseignant, LaBonneReponseEstPeinteEnJauneSurChaqueFiche)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartes(4));
    f.show();
    bonneEnJaune(f, 0, "card 1");
    e.clic(control<QPushButton>(f, "Suivant"));
    bonneEnJaune(f, 1, "card 2");
    e.clic(control<QPushButton>(f, "Suivant"));
    bonneEnJaune(f, 2, "card 3");
    e.clic(control<QRadioButton>(f, "OptionBonneReponse", 0));
    bonneEnJaune(f, 0, "card 3 after another good answer");
    e.clic(control<QPushButton>(f, "Précédent"));
    bonneEnJaune(f, 1, "back on card 2");
    e.clic(control<QPushButton>(f, "Nouveau"));
    bonneEnJaune(f, -1, "a new card");
}

TEST(Enseignant, UneBoitePleineRefuseCeQuiNeTientPas)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartes(2));
    f.show();
    struct Cas {
        ZoneTexte *boite;
        int max;
    };
    for (const Cas &c : {Cas{control<ZoneTexte>(f, "TextQuestion"), 200},
                         Cas{control<ZoneTexte>(f, "TextReponse", 0), 125},
                         Cas{control<ZoneTexte>(f, "TextReponse", 1), 125},
                         Cas{control<ZoneTexte>(f, "TextReponse", 2), 50},
                         Cas{control<ZoneTexte>(f, "TextExplic"), 200}}) {
        const QString plein = QString(c.max - 3, u'a') + QStringLiteral("FIN");
        c.boite->setText(plein);
        c.boite->setFocus();
        // Typed in the middle: refused, the end of the text stays.
        QTextCursor curseur = c.boite->textCursor();
        curseur.setPosition(10);
        c.boite->setTextCursor(curseur);
        taper(c.boite, QStringLiteral("xé"));
        EXPECT_EQ(c.boite->text(), plein) << qPrintable(c.boite->objectName());
        // A paste keeps what fits of the pasted text.
        c.boite->setText(QString(c.max - 5, u'b') + QStringLiteral("FIN"));
        curseur = c.boite->textCursor();
        curseur.setPosition(2);
        c.boite->setTextCursor(curseur);
        QApplication::clipboard()->setText(QStringLiteral("12345"));
        c.boite->paste();
        EXPECT_EQ(c.boite->text(),
                  QStringLiteral("bb12") + QString(c.max - 7, u'b') + QStringLiteral("FIN"))
            << qPrintable(c.boite->objectName());
        // Below the limit typing goes on as usual.
        c.boite->setText(QStringLiteral("abc"));
        c.boite->moveCursor(QTextCursor::End);
        taper(c.boite, QStringLiteral("dé"));
        EXPECT_EQ(c.boite->text(), QStringLiteral("abcdé"));
    }
}

TEST(Enseignant, UneFicheVenueDAilleursGardeSesOctets)
{
    std::vector<FicheQuestion> recs = cartes(3);
    // A third answer of 70 characters, a mark stored as -1 (True), a
    // no-break space before "?" and a carriage return.
    recs[0].Reponses[2] = QString(66, u'z') + QStringLiteral(" fin");
    recs[0].Marque = -1;
    recs[0].Question = QStringLiteral("Où est Brest\u00a0? Ligne\rdeux");
    Editeur e;
    e.dossier.writeQuestions(kBase, recs);
    QByteArray octets = e.dossier.read(kBase);
    // Padded with zero bytes, as another writer may leave it.
    octets.replace(FicheQuestion::OffExplication + 20, 5, QByteArray(5, '\0'));
    e.dossier.write(kBase, octets);
    e.dossier.writeThemes(kBase, {QStringLiteral("Un")});
    e.fenetre = std::make_unique<FormEdit>(e.plateforme.platform(), e.dossier.path());
    FormEdit &f = *e.fenetre;

    EXPECT_EQ(control<ZoneTexte>(f, "TextReponse", 2)->text().size(), 70);
    EXPECT_TRUE(control<QCheckBox>(f, "CheckMarquage")->isChecked());
    EXPECT_EQ(control<ZoneTexte>(f, "TextQuestion")->text(), recs[0].Question);
    // Browsed away and back: not a byte changes.
    e.clic(control<QPushButton>(f, "Suivant"));
    e.clic(control<QPushButton>(f, "Précédent"));
    EXPECT_EQ(e.dossier.read(kBase), octets);
    EXPECT_EQ(control<ZoneTexte>(f, "TextReponse", 2)->text().size(), 70);

    // Edited elsewhere on the card: the rest is kept as stored.
    control<ZoneTexte>(f, "TextExplic")->setText(QStringLiteral("Revue"));
    e.clic(control<QPushButton>(f, "Suivant"));
    const FicheQuestion r = e.fiche(1);
    EXPECT_EQ(r.Reponses[2], recs[0].Reponses[2]);
    EXPECT_EQ(r.Marque, -1);
    EXPECT_EQ(r.Question, recs[0].Question);
    EXPECT_EQ(r.Explication, QStringLiteral("Revue"));
    const QByteArray stocke = e.dossier.read(kBase).left(FicheQuestion::Taille);
    EXPECT_TRUE(stocke.contains("Brest\xa0?")) << "no-break space lost";
    EXPECT_TRUE(stocke.contains("Ligne\rdeux")) << "carriage return lost";

    // Unticked, then ticked again: a new tick writes 1.
    e.clic(control<QPushButton>(f, "Précédent"));
    e.clic(control<QCheckBox>(f, "CheckMarquage"));
    e.clic(control<QPushButton>(f, "Suivant"));
    EXPECT_EQ(e.fiche(1).Marque, 0);
    e.clic(control<QPushButton>(f, "Précédent"));
    e.clic(control<QCheckBox>(f, "CheckMarquage"));
    e.clic(control<QPushButton>(f, "Suivant"));
    EXPECT_EQ(e.fiche(1).Marque, 1);
}

TEST(Enseignant, LesTaillesDImageNeTouchentPasUneVideo)
{
    std::vector<FicheQuestion> recs = cartes(2);
    recs[0].FichierMedia = QStringLiteral("film.avi");
    recs[0].TypeMedia = 4;
    Editeur e;
    FormEdit &f = e.ouvrir(recs);
    f.show();
    EXPECT_TRUE(control<QGroupBox>(f, "Frame4")->isVisible());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(control<QRadioButton>(f, "OptionImage", i)->isEnabled()) << i;
    control<QRadioButton>(f, "OptionImage", 2)->click();
    f.OptionImage_Click(2);
    EXPECT_EQ(f.etat.TypeMediaCourant, 4);
    control<ZoneTexte>(f, "TextExplic")->setText(QStringLiteral("Changée"));
    e.clic(control<QPushButton>(f, "Suivant"));
    EXPECT_EQ(e.fiche(1).TypeMedia, 4);
    EXPECT_EQ(e.plateforme.chance.beeps, 0);
}

TEST(Enseignant, RenommerUnThemeEnLEffacantDAbord)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartes(1));
    e.dossier.writeThemes(
        kBase, {QStringLiteral("Histoire"), QStringLiteral("Sciences"), QStringLiteral("Arts")});
    f.session().LitThemes();
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    e.clic(control<QPushButton>(f, "Command4"));
    control<QLineEdit>(f, "ThemeEdit", 1)->setFocus();
    control<QLineEdit>(f, "ThemeEdit", 1)->selectAll();
    QTest::keyClick(control<QLineEdit>(f, "ThemeEdit", 1), Qt::Key_Backspace);
    taper(control<QLineEdit>(f, "ThemeEdit", 1), QStringLiteral("SVT"));
    // Leaving the box with a name in it: no warning.
    control<QLineEdit>(f, "ThemeEdit", 2)->setFocus();
    EXPECT_TRUE(e.plateforme.dialogs.shown.empty())
        << qPrintable(e.plateforme.dialogs.texts().join('|'));
    e.clic(control<QPushButton>(f, "Command5"));
    EXPECT_TRUE(e.plateforme.dialogs.shown.empty());
    EXPECT_EQ(themes::lire(e.dossier.file(QStringLiteral("BASE.prm"))).nom(1),
              QStringLiteral("SVT"));

    // Left empty between two names: the warning when the box is left.
    e.clic(control<QPushButton>(f, "Command4"));
    control<QLineEdit>(f, "ThemeEdit", 1)->setFocus();
    control<QLineEdit>(f, "ThemeEdit", 1)->selectAll();
    QTest::keyClick(control<QLineEdit>(f, "ThemeEdit", 1), Qt::Key_Backspace);
    EXPECT_TRUE(e.plateforme.dialogs.shown.empty());
    control<QLineEdit>(f, "ThemeEdit", 2)->setFocus();
    EXPECT_EQ(e.plateforme.dialogs.texts(),
              QStringList{QStringLiteral("Ne laissez jamais un champ vide entre deux thèmes! ")});
    EXPECT_EQ(control<QLineEdit>(f, "ThemeEdit", 1)->text(), QStringLiteral("***"));
}

TEST(Enseignant, LaFenetreTientDansLEcranEtUnLongNomNeLElargitPas)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartes(2));
    f.show();
    // Its smallest size fits a 1024x768 screen with a panel and a frame;
    // it opens no larger than the screen offers, down to that size.
    const QSize ecran = f.screen()->availableGeometry().size();
    const QSize mini = f.minimumSizeHint();
    EXPECT_LE(mini.width(), 1024 - 20);
    EXPECT_LE(mini.height(), 768 - 60);
    EXPECT_LE(f.width(), qMax(ecran.width(), mini.width()));
    EXPECT_LE(f.height(), qMax(ecran.height(), mini.height()));
    EXPECT_LE(f.width(), 1080);

    const int largeur = f.sizeHint().width();
    f.etat.FichierActif = QStringLiteral("UN_NOM_DE_FICHIER_VRAIMENT_TRES_LONG_") +
                          QString(60, u'X') + QStringLiteral(".mvq");
    control<QLabel>(f, "LabelFichier")
        ->setText(QStringLiteral("Malvido - Editeur de questions   -- > Fichier "
                                 "ouvert : ") +
                  f.etat.FichierActif);
    control<QLabel>(f, "LabelFichierActif")->setText(f.etat.FichierActif);
    QApplication::processEvents();
    EXPECT_EQ(f.minimumSizeHint().width(), mini.width());
    EXPECT_EQ(f.sizeHint().width(), largeur);
}

namespace
{

// The texts a window shows cut: a label narrower or lower than its text,
// a button, choice or check box smaller than it asks to show its caption, a
// number box narrower than five digits. Only what is seen counts.
QStringList textesCoupes(QWidget &fenetre)
{
    QStringList coupes;
    auto dire = [&](QWidget *w, const QString &quoi) {
        coupes << QStringLiteral("%1 « %2 » %3x%4")
                      .arg(w->objectName(), quoi)
                      .arg(w->width())
                      .arg(w->height());
    };
    for (QLabel *l : fenetre.findChildren<QLabel *>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->textFormat() == Qt::RichText)
            continue;
        const QRect zone =
            l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QFontMetrics fm = l->fontMetrics();
        const bool coupe = l->wordWrap() ? l->heightForWidth(l->width()) > l->height()
                                         : fm.horizontalAdvance(l->text()) > zone.width() ||
                                               fm.height() > zone.height();
        if (coupe)
            dire(l, l->text());
    }
    for (QAbstractButton *b : fenetre.findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        const QSize voulu = b->minimumSizeHint().expandedTo(
            qobject_cast<QPushButton *>(b) ? b->minimumSizeHint() : b->sizeHint());
        if (b->width() < voulu.width() || b->height() < voulu.height())
            dire(b, b->text());
    }
    for (QLineEdit *e : fenetre.findChildren<QLineEdit *>()) {
        if (!e->isVisible() || !e->isReadOnly() || e->focusPolicy() != Qt::NoFocus)
            continue; // the number boxes
        const int place = e->width() - e->textMargins().left() - e->textMargins().right() - 8;
        if (e->fontMetrics().horizontalAdvance(QStringLiteral("32767")) > place)
            dire(e, QStringLiteral("32767"));
    }
    return coupes;
}

// The application's font for the time of a test.
struct PoliceApplication {
    QFont avant = QApplication::font();
    explicit PoliceApplication(double facteur)
    {
        QFont f = avant;
        f.setPointSizeF(avant.pointSizeF() * facteur);
        QApplication::setFont(f);
    }
    ~PoliceApplication() { QApplication::setFont(avant); }
    PoliceApplication(const PoliceApplication &) = delete;
    PoliceApplication &operator=(const PoliceApplication &) = delete;
};

} // namespace

// Large text: the editor follows the application's font (the desktop's), at
// the default size and half as large again, on the screens it is used on:
// it fits the screen with a panel and a frame, and none of its texts is
// cut, the longest theme names, a read-only file's notice and its offer to
// write included.
TEST(Enseignant, LeGrandTexteTientSurLEcranSansRienCouper)
{
    struct Cas {
        double facteur;
        QSize ecran;
    };
    for (const Cas c : {Cas{1.0, {1024, 768}}, Cas{1.0, {1280, 1024}}, Cas{1.5, {1280, 1024}}}) {
        SCOPED_TRACE(QStringLiteral("font x%1 on %2x%3")
                         .arg(c.facteur)
                         .arg(c.ecran.width())
                         .arg(c.ecran.height())
                         .toStdString());
        const PoliceApplication police(c.facteur);
        TempProgramDir dossier;
        dossier.writeQuestions(kBase, cartes(3));
        QStringList noms;
        for (int k = 0; k < 9; ++k)
            noms << QStringLiteral("MATHÉMATIQUES ET GÉOGRAPH%1").arg(k + 1);
        dossier.writeThemes(kBase, noms);
        // Another editor holds the file, then lets it go: the notice and
        // the offer are both shown.
        QLockFile autre(dossier.file(kBase + QStringLiteral(".lock")));
        ASSERT_TRUE(autre.tryLock(0));
        FakePlatform plateforme{QStringLiteral("MalvidoEdit")};
        FormEdit f(plateforme.platform(), dossier.path());
        autre.unlock();
        f.TimerVerrou_Timer();
        ASSERT_FALSE(control<QPushButton>(f, "CommandEcriture")->isHidden());

        const QSize taille = f.tailleSur(c.ecran);
        const QSize place = c.ecran - QSize(16, 40);
        EXPECT_LE(f.minimumSizeHint().width(), place.width());
        EXPECT_LE(f.minimumSizeHint().height(), place.height());
        EXPECT_LE(taille.width(), place.width());
        EXPECT_LE(taille.height(), place.height());
        f.resize(taille);
        f.show();
        QApplication::processEvents();
        EXPECT_EQ(f.size(), taille);
        const QStringList coupes = textesCoupes(f);
        EXPECT_TRUE(coupes.isEmpty()) << coupes.join(QStringLiteral("\n")).toStdString();
        // The card's own fonts follow the application's.
        EXPECT_GE(control<ZoneTexte>(f, "TextQuestion")->font().pointSizeF(),
                  QApplication::font().pointSizeF());
        EXPECT_GT(control<QLabel>(f, "LabelTotal")->font().pointSizeF(),
                  QApplication::font().pointSizeF());
    }
}

// Every control of a window has a shortcut letter of its own.
TEST(Enseignant, UneLettreDeRaccourciParControle)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartes(1));
    QMap<QChar, QStringList> lettres;
    auto noter = [&](const QString &legende, const QString &qui) {
        for (qsizetype i = 0; i + 1 < legende.size(); ++i) {
            if (legende[i] != u'&')
                continue;
            if (legende[i + 1] == u'&') {
                ++i;
                continue;
            }
            lettres[legende[i + 1].toLower()] << qui;
            break;
        }
    };
    for (QAbstractButton *b : f.findChildren<QAbstractButton *>())
        noter(b->text(), b->objectName());
    for (QLabel *l : f.findChildren<QLabel *>())
        if (l->buddy())
            noter(l->text(), l->text());
    for (auto it = lettres.cbegin(); it != lettres.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << "Alt+" << QString(it.key()).toStdString() << ": "
                                        << it.value().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(control<QPushButton>(f, "Fichier")->text(), QStringLiteral("&Fichier..."));
    EXPECT_TRUE(control<QPushButton>(f, "BoutFusion")->text().remove(u'&') ==
                QStringLiteral("Fusion de fichiers"));
}

// The bottom row "Fichier : <name>" with its buttons: at the smallest size
// the window takes, and at the width of a 1024-pixel screen, no widget of
// the row is painted over another, and the name stays readable.
TEST(Enseignant, LaLigneDuFichierNeSeChevauchePas)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartes(2));
    f.show();
    QPushButton *fichier = control<QPushButton>(f, "Fichier");
    QLabel *nom = control<QLabel>(f, "LabelFichierActif");
    QWidget *ligne = fichier->parentWidget();
    for (const int largeur : {f.minimumSizeHint().width(), f.minimumWidth(), 1024 - 2}) {
        f.resize(largeur, f.height());
        QApplication::processEvents();
        std::vector<QWidget *> rang;
        // The row: what spans the middle of the "Fichier..." button (the
        // navigation buttons, in a larger font, are a little taller).
        const int milieu = fichier->geometry().center().y();
        for (QWidget *w : ligne->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && w->y() <= milieu && w->geometry().bottom() >= milieu)
                rang.push_back(w);
        ASSERT_GE(rang.size(), 8u);
        for (QWidget *a : rang) {
            EXPECT_GE(a->x(), 0) << qPrintable(a->objectName());
            EXPECT_LE(a->geometry().right(), ligne->width() - 1) << qPrintable(a->objectName());
            for (QWidget *b : rang)
                if (a != b) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << "width " << largeur << ": " << qPrintable(a->objectName()) << " "
                        << qPrintable(QString("%1,%2 %3x%4")
                                          .arg(a->x())
                                          .arg(a->y())
                                          .arg(a->width())
                                          .arg(a->height()))
                        << " over " << qPrintable(b->objectName()) << " "
                        << qPrintable(QString("%1,%2 %3x%4")
                                          .arg(b->x())
                                          .arg(b->y())
                                          .arg(b->width())
                                          .arg(b->height()));
                }
        }
        // The name's label keeps room for a short name such as "BASE.MVQ".
        EXPECT_GE(nom->width(), nom->fontMetrics().horizontalAdvance(QStringLiteral("BASE.MVQ")))
            << "width " << largeur;
    }
}

TEST(Enseignant, UnNomSansExtensionOuUnDossier)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartes(1));
    QDir(e.dossier.path()).mkdir(QStringLiteral("Import"));
    const QStringList avant =
        QDir(e.dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // A folder's name: refused, nothing created, the chooser stays.
    e.clic(control<QPushButton>(f, "Fichier"));
    control<QLineEdit>(*f.choixFichier(), "Text1")->setText(QStringLiteral("Import"));
    e.clic(control<QPushButton>(*f.choixFichier(), "bout_open"));
    ASSERT_EQ(e.plateforme.dialogs.shown.size(), 1u);
    EXPECT_TRUE(e.plateforme.dialogs.last().text.contains(QStringLiteral("dossier")));
    EXPECT_EQ(QDir(e.dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), avant);
    EXPECT_TRUE(f.choixFichier());
    EXPECT_EQ(f.etat.FichierActif, kBase);

    // A name without extension: the question file gets .mvq, its themes
    // a file of its own.
    control<QLineEdit>(*f.choixFichier(), "Text1")->setText(QStringLiteral("QUIZ"));
    e.clic(control<QPushButton>(*f.choixFichier(), "bout_open"));
    EXPECT_EQ(f.etat.FichierActif, QStringLiteral("QUIZ.mvq"));
    EXPECT_TRUE(e.dossier.exists(QStringLiteral("QUIZ.mvq")));
    EXPECT_TRUE(e.dossier.exists(QStringLiteral("QUIZ.prm")));
    EXPECT_FALSE(e.dossier.exists(QStringLiteral("QUIZ")));
    EXPECT_FALSE(e.dossier.exists(QStringLiteral(".prm")));
    EXPECT_FALSE(e.dossier.exists(QStringLiteral("Im.prm")));
}

TEST(Enseignant, DeuxEditeursSurLeMemeFichier)
{
    Editeur premier;
    FormEdit &a = premier.ouvrir(cartes(3));
    EXPECT_TRUE(premier.dossier.exists(kBase + QStringLiteral(".lock")));

    // A second editor on the same file: told so, and it writes nothing.
    FakePlatform autre{QStringLiteral("MalvidoEdit")};
    auto b = std::make_unique<FormEdit>(autre.platform(), premier.dossier.path());
    ASSERT_GE(autre.dialogs.shown.size(), 1u);
    EXPECT_EQ(autre.dialogs.shown[0].title, QStringLiteral("Fichier déjà ouvert"));
    EXPECT_TRUE(autre.dialogs.shown[0].text.contains(QStringLiteral("lecture seule")));
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Editeur de QCM - MalvEdit (lecture seule)"));
    EXPECT_FALSE(control<QLabel>(*b, "LabelLectureSeule")->isHidden());
    EXPECT_EQ(control<QLabel>(a, "LabelFichierActif")->text(), kBase);
    autre.dialogs.clear();
    taper(control<ZoneTexte>(*b, "TextQuestion"), QStringLiteral("Du second"));
    control<QPushButton>(*b, "Suivant")->click();
    EXPECT_TRUE(autre.dialogs.shown.empty());
    EXPECT_EQ(b->etat.FicheCourante, 2);
    EXPECT_EQ(premier.fiche(1).Question, QStringLiteral("Question Q1 ?"));

    // The first one deletes and sorts as it pleases; its lock goes with it.
    control<ZoneTexte>(a, "TextQuestion")->setText(QStringLiteral("Du premier"));
    control<QPushButton>(a, "Quitter")->click();
    EXPECT_FALSE(premier.dossier.exists(kBase + QStringLiteral(".lock")));
    EXPECT_EQ(premier.fiche(1).Question, QStringLiteral("Du premier"));
    b.reset();

    // A lock left by an editor that is gone is taken over.
    premier.dossier.write(kBase + QStringLiteral(".lock"),
                          QByteArray("2147483000\nMalvidoEdit\n") +
                              QSysInfo::machineHostName().toUtf8() + "\n");
    FakePlatform troisieme{QStringLiteral("MalvidoEdit")};
    FormEdit c(troisieme.platform(), premier.dossier.path());
    for (const auto &boite : troisieme.dialogs.shown)
        EXPECT_NE(boite.title, QStringLiteral("Fichier déjà ouvert"));
    control<ZoneTexte>(c, "TextQuestion")->setText(QStringLiteral("Du troisième"));
    control<QPushButton>(c, "Suivant")->click();
    EXPECT_EQ(premier.fiche(1).Question, QStringLiteral("Du troisième"));
}

// The second editor on a file is a reader: nothing on its card can be
// changed (the typing refused by the boxes themselves, not when the card is
// left), every move works, and once the first editor has closed the file it
// offers to write, on the file as that editor left it.
TEST(Enseignant, LeSecondEditeurLitSeulementPuisPasseEnEcriture)
{
    Editeur premier;
    std::vector<FicheQuestion> fichier = cartes(3);
    fichier[1].setBonneReponse(0); // a card from elsewhere with no good answer
    FormEdit &a = premier.ouvrir(fichier);
    FakePlatform autre{QStringLiteral("MalvidoEdit")};
    auto b = std::make_unique<FormEdit>(autre.platform(), premier.dossier.path());
    b->show();
    autre.dialogs.clear();

    EXPECT_EQ(b->windowTitle(), QStringLiteral("Editeur de QCM - MalvEdit (lecture seule)"));
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Editeur de QCM - MalvEdit"));
    EXPECT_TRUE(control<QLabel>(*b, "LabelLectureSeule")->isVisible());
    EXPECT_EQ(control<QLabel>(*b, "LabelLectureSeule")->text(), QStringLiteral("(lecture seule)"));
    EXPECT_FALSE(control<QLabel>(a, "LabelLectureSeule")->isVisible());
    auto *ecriture = control<QPushButton>(*b, "CommandEcriture");
    EXPECT_FALSE(ecriture->isVisible()) << "offered while the first editor holds the file";

    // What would change the file is closed; reading it is not.
    for (const char *nom : {"TextQuestion", "TextExplic"})
        EXPECT_TRUE(control<ZoneTexte>(*b, nom)->isReadOnly()) << nom;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(control<ZoneTexte>(*b, "TextReponse", i)->isReadOnly()) << i;
        EXPECT_FALSE(control<QRadioButton>(*b, "OptionBonneReponse", i)->isEnabled()) << i;
    }
    EXPECT_TRUE(control<QLineEdit>(*b, "TextAuteur")->isReadOnly());
    for (int k = 0; k < 9; ++k)
        EXPECT_FALSE(control<QRadioButton>(*b, "Theme", k)->isEnabled()) << k;
    EXPECT_FALSE(control<QCheckBox>(*b, "CheckMarquage")->isEnabled());
    for (const char *nom : {"Nouveau", "Supprimer", "Command4", "BoutImport", "BoutMultimedia"})
        EXPECT_FALSE(control<QPushButton>(*b, nom)->isEnabled()) << nom;
    for (const char *nom : {"Premier", "Précédent", "Suivant", "Dernier", "BoutFind", "BoutPrint",
                            "Command1", "BoutFusion", "boutOpen", "Fichier", "Quitter"})
        EXPECT_TRUE(control<QPushButton>(*b, nom)->isEnabled()) << nom;

    // Typed, ticked, clicked: the card stays as read.
    auto *question = control<ZoneTexte>(*b, "TextQuestion");
    taper(question, QStringLiteral("Du second"));
    taper(control<QLineEdit>(*b, "TextAuteur"), QStringLiteral("ZZ"));
    premier.clic(control<QRadioButton>(*b, "OptionBonneReponse", 2));
    premier.clic(control<QCheckBox>(*b, "CheckMarquage"));
    EXPECT_EQ(question->text(), QStringLiteral("Question Q1 ?"));
    EXPECT_EQ(b->session().saisie().bonne, 0);
    EXPECT_FALSE(b->session().saisie().marquee);

    // Every move works without a word, the card without a good answer too.
    premier.clic(control<QPushButton>(*b, "Suivant"));
    ASSERT_EQ(b->etat.FicheCourante, 2);
    premier.clic(control<QPushButton>(*b, "Suivant"));
    premier.clic(control<QPushButton>(*b, "Précédent"));
    EXPECT_EQ(b->etat.FicheCourante, 2);
    EXPECT_TRUE(autre.dialogs.texts().isEmpty()) << qPrintable(autre.dialogs.texts().join("\n"));

    // A look at the lock while the first editor still holds it: no offer.
    b->TimerVerrou_Timer();
    EXPECT_FALSE(ecriture->isVisible());

    // The first editor changes card 2 and adds a fourth, then quits (the
    // file sorted and replaced): its lock goes, and the offer comes.
    premier.clic(control<QPushButton>(a, "Suivant"));
    control<ZoneTexte>(a, "TextQuestion")->setText(QStringLiteral("Changée par le premier"));
    premier.clic(control<QRadioButton>(a, "OptionBonneReponse", 1));
    premier.clic(control<QPushButton>(a, "Nouveau"));
    control<ZoneTexte>(a, "TextQuestion")->setText(QStringLiteral("Ajoutée"));
    premier.clic(control<QRadioButton>(a, "OptionBonneReponse", 0));
    premier.clic(control<QPushButton>(a, "Quitter"));
    ASSERT_FALSE(premier.dossier.exists(kBase + QStringLiteral(".lock")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ecriture->isVisible(); }, 5000))
        << "the folder's change was not seen";
    EXPECT_TRUE(b->windowTitle().endsWith(QStringLiteral("(lecture seule)")));

    // Taken: the file as it is now, on the same card number, open to typing.
    premier.clic(ecriture);
    EXPECT_TRUE(autre.dialogs.texts().isEmpty()) << qPrintable(autre.dialogs.texts().join("\n"));
    EXPECT_TRUE(premier.dossier.exists(kBase + QStringLiteral(".lock")));
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Editeur de QCM - MalvEdit"));
    EXPECT_FALSE(control<QLabel>(*b, "LabelLectureSeule")->isVisible());
    EXPECT_FALSE(ecriture->isVisible());
    EXPECT_EQ(b->etat.FicheCourante, 2);
    EXPECT_EQ(b->etat.NbFiches, 4);
    EXPECT_EQ(question->text(), QStringLiteral("Changée par le premier"));
    EXPECT_FALSE(question->isReadOnly());
    EXPECT_TRUE(control<QPushButton>(*b, "Nouveau")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>(*b, "Theme", 0)->isEnabled());

    // And what is typed now is stored.
    question->setText(QString());
    taper(question, QStringLiteral("Du second"));
    premier.clic(control<QPushButton>(*b, "Suivant"));
    EXPECT_TRUE(autre.dialogs.texts().isEmpty()) << qPrintable(autre.dialogs.texts().join("\n"));
    EXPECT_EQ(premier.fiche(2).Question, QStringLiteral("Du second"));
    EXPECT_EQ(premier.fiche(4).Question, QStringLiteral("Ajoutée"));
}

TEST(Enseignant, UnFichierRemplacePendantLEditionNEstPasEcritALAveugle)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartes(3));
    // Another program replaces the file by a rename.
    std::vector<FicheQuestion> neuves = cartes(2);
    neuves[0].Question = QStringLiteral("Nouvelle version");
    e.dossier.writeQuestions(QStringLiteral("neuf.tmp"), neuves);
    ASSERT_TRUE(QFile::remove(e.dossier.file(kBase)));
    ASSERT_TRUE(QFile::rename(e.dossier.file(QStringLiteral("neuf.tmp")), e.dossier.file(kBase)));
    const QByteArray remplace = e.dossier.read(kBase);

    control<ZoneTexte>(f, "TextQuestion")->setText(QStringLiteral("Écrite dans l'ancien"));
    control<QPushButton>(f, "Suivant")->click();
    ASSERT_FALSE(e.plateforme.dialogs.shown.empty());
    EXPECT_TRUE(e.plateforme.dialogs.shown[0].text.contains(QStringLiteral("remplacé")));
    EXPECT_EQ(e.dossier.read(kBase), remplace);
    // Reopened as it is now.
    EXPECT_EQ(control<ZoneTexte>(f, "TextQuestion")->text(), QStringLiteral("Nouvelle version"));
    EXPECT_EQ(f.etat.NbFiches, 2);
}
