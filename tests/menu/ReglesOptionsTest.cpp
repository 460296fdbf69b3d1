// SPDX-License-Identifier: GPL-3.0-or-later
// The options' rules without their window: the answer delay and its typing
// speed, what the screen is loaded with, and what leaving it stores.
#include "ReglesOptions.h"
#include "ConfigJeu.h"
#include "ContexteJeu.h"
#include "Reglages.h"
#include "TestSupport.h"
#include "fake/Fakes.h"

#include <QDir>

#include <gtest/gtest.h>

namespace
{

// Fixture giving each case its own temporary program directory, fake platform, game context and
// rules object. Members are built in declaration order, so dir and fake exist before ctx takes
// their values, and ctx before regles. The constructor sets the menu's message so tests can tell
// it apart from a stored one.
struct Options {
    Options() { ctx.menu.MessageMenu = QStringLiteral("Bienvenue"); }
    // Writes a settings record as a stored file would hold it: it loads what the directory holds,
    // lets the caller change fields, then saves, failing the test if saving fails.
    void stocker(const std::function<void(FicheReglages &)> &changer) const
    {
        Reglages s(dir.path());
        s.LoadSettings();
        changer(s.fiche);
        ASSERT_TRUE(s.SaveSettings());
    }
    // Reads back what was stored through a fresh Reglages on the same directory, independent of
    // the context's in-memory values.
    FicheReglages stocke() const
    {
        Reglages s(dir.path());
        s.LoadSettings();
        return s.fiche;
    }

    TempProgramDir dir;
    FakePlatform fake;
    ContexteJeu ctx{fake.platform(), dir.path()};
    ReglesOptions regles{ctx};
};

} // namespace

// choisirDelai with a limit keeps a delay in 10..32000 and sets Cadence to 60 / delay, so 300
// gives 0.2 and 10 gives 6. Outside that range (0, 9, 32001) it falls back to 60 and cadence 1.
// With no limit, a valid delay is still kept (300), yet cadence is always 6, and 0 still falls
// back to 60.
TEST(ReglesOptions, LeDelaiDonneLaCadenceDeFrappe)
{
    const struct {
        bool sansLimite;
        int delai;
        int delaiJingle;
        float cadence;
    } cas[] = {
        {false, 60, 60, 1.0f},  {false, 300, 300, 0.2f},
        {false, 10, 10, 6.0f},  {false, 32000, 32000, 60.0f / 32000},
        {false, 0, 60, 1.0f}, // never a division by zero
        {false, 9, 60, 1.0f},   {false, 32001, 60, 1.0f},
        {true, 300, 300, 6.0f}, {true, 0, 60, 6.0f},
    };
    // A fresh Options per case, so no context state leaks from one case into the next.
    for (const auto &c : cas) {
        SCOPED_TRACE(testing::Message() << c.sansLimite << " " << c.delai);
        Options o;
        // The table holds "no limit", while choisirDelai takes "with a delay", hence the negation.
        o.regles.choisirDelai(!c.sansLimite, c.delai);
        EXPECT_EQ(o.ctx.parametres.SansLimite, c.sansLimite);
        EXPECT_EQ(o.ctx.parametres.DelaiJingle, c.delaiJingle);
        EXPECT_FLOAT_EQ(o.ctx.parametres.Cadence, c.cadence);
    }
}

// delaiValide returns the typed value when it lies in 10..32000 and otherwise the slider's value.
// Empty or non-numeric text also falls back. "44.6" gives 45, so the text is rounded, not
// truncated.
TEST(ReglesOptions, UnDelaiTapeHorsDesBornesLaisseCeluiDeLaBarre)
{
    const struct {
        const char *tape;
        int barre;
        int valide;
    } cas[] = {{"45", 70, 45},    {"10", 70, 10},  {"32000", 70, 32000}, {"9", 70, 70},
               {"32001", 70, 70}, {"abc", 70, 70}, {"", 120, 120},       {"44.6", 70, 45}};
    for (const auto &c : cas)
        EXPECT_EQ(ReglesOptions::delaiValide(QString::fromLatin1(c.tape), c.barre), c.valide)
            << c.tape;
}

// charger shows the stored delay only when the mode is 1 and the stored value is usable. A zero or
// negative stored value shows 60. Mode 0 shows 60 and sets SansLimite, with cadence 6. The shown
// delay is also handed to the game's parameters.
TEST(ReglesOptions, LeChargementMontreLesReglagesEtDonneLeDelaiALaPartie)
{
    const struct {
        std::uint8_t mode;
        std::int16_t stocke;
        const char *montre;
        bool sansLimite;
        int delai;
        float cadence;
    } cas[] = {
        {1, 300, "300", false, 300, 0.2f},
        {1, 0, "60", false, 60, 1.0f}, // an all-zero record never divides by zero
        {1, -5, "60", false, 60, 1.0f},
        {0, 300, "60", true, 60, 6.0f}, // no limit: the screen's initial delay
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.stocke);
        Options o;
        // Stored flags are -1 for ticked and 0 for unticked: themes 2 and 7, Ambiance[1] and
        // SansBonus come back ticked. The space-padded password is shown trimmed in both boxes.
        o.stocker([&](FicheReglages &r) {
            r.ModeDelai = c.mode;
            r.DelaiRep = c.stocke;
            r.ThemesPerso[2] = r.ThemesPerso[7] = -1;
            r.Ambiance[1] = -1;
            r.MotDePasse = QStringLiteral("clef    ");
            r.SansBonus = -1;
            r.MessageMenu = QStringLiteral("Ancien message"); // the menu's own is shown
        });
        // The question file equals the menu's current default, which is why the default-file box
        // comes back ticked.
        o.ctx.parametres.FichierQuestions = QStringLiteral("QUIZ.MVQ");
        o.ctx.menu.FichierDefautCourant = QStringLiteral("QUIZ.MVQ");
        // The configuration file says not to avoid asked questions while the context says to.
        // charger takes the file's value and overwrites the context, as the last check shows.
        configJeu::ecrireEviterQuestionsPosees(o.dir.path(), false);
        o.ctx.parametres.EviterQuestionsPosees = true;

        const ValeursOptions v = o.regles.charger();
        EXPECT_EQ(v.avecDelai, c.mode == 1);
        EXPECT_EQ(v.delai, QString::fromLatin1(c.montre));
        EXPECT_EQ(v.delaiBarre, v.delai.toInt());
        EXPECT_EQ(o.ctx.parametres.SansLimite, c.sansLimite);
        EXPECT_EQ(o.ctx.parametres.DelaiJingle, c.delai);
        EXPECT_FLOAT_EQ(o.ctx.parametres.Cadence, c.cadence);

        EXPECT_EQ(v.themesPerso, (std::array<bool, 9>{0, 0, 1, 0, 0, 0, 0, 1, 0}));
        EXPECT_EQ(v.ambiance, (std::array<bool, 2>{false, true}));
        EXPECT_EQ(v.passe1, QStringLiteral("clef"));
        EXPECT_EQ(v.passe2, QStringLiteral("clef"));
        EXPECT_EQ(v.message, QStringLiteral("Bienvenue"));
        EXPECT_EQ(v.fichier, QStringLiteral("QUIZ.MVQ"));
        EXPECT_TRUE(v.fichierDefaut);
        EXPECT_TRUE(v.sansBonus);
        EXPECT_FALSE(v.sansConseil);
        EXPECT_FALSE(v.eviterPosees);
        EXPECT_FALSE(o.ctx.parametres.EviterQuestionsPosees);
    }
}

// quitter treats a pair whose first box is blank after trimming as removal, whatever the second
// holds. A trimmed matching pair becomes the password in force and stored, with one message. A
// differing pair is refused with one message. The table expects an empty password in force and
// stored for every outcome except Protege.
TEST(ReglesOptions, QuitterReglerLeMotDePasse)
{
    const QString Protegees =
        QStringLiteral("LES OPTIONS SONT MAINTENANT PROTEGEES PAR UN MOT DE PASSE!");
    const QString Differents =
        QStringLiteral("La saisie du mot de passe a échoué car les deux mots de passe saisies "
                       "étaient différents...");
    const struct {
        const char *passe1, *passe2;
        ReglesOptions::Passe passe;
        const char *enVigueur;
        QStringList messages;
    } cas[] = {
        {"", "", ReglesOptions::Passe::Retire, "", {}},
        {"   ", "x", ReglesOptions::Passe::Retire, "", {}},
        {"abc", "abd", ReglesOptions::Passe::Refuse, "", {Differents}},
        {"abc", "abc", ReglesOptions::Passe::Protege, "abc", {Protegees}},
        {" abc ", " abc ", ReglesOptions::Passe::Protege, "abc", {Protegees}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.passe1);
        Options o;
        o.stocker([](FicheReglages &r) { r.MotDePasse = QStringLiteral("ancien"); });
        // charger runs first, then the password in force is set, so the test can see quitter
        // replace it.
        ValeursOptions v = o.regles.charger();
        o.ctx.menu.MotDePasseCourant = QStringLiteral("ancien");
        v.passe1 = QString::fromLatin1(c.passe1);
        v.passe2 = QString::fromLatin1(c.passe2);
        EXPECT_EQ(o.regles.quitter(v), c.passe);
        EXPECT_EQ(o.ctx.menu.MotDePasseCourant, QString::fromLatin1(c.enVigueur));
        // Compared trimmed because the stored record may pad the password.
        EXPECT_EQ(o.stocke().MotDePasse.trimmed(), QString::fromLatin1(c.enVigueur));
        EXPECT_EQ(o.fake.dialogs.texts(), c.messages);
    }
}

// A delay outside 10..32000 makes quitter store nothing at all. A valid one stores every choice at
// once, in the record, the configuration file and the context.
TEST(ReglesOptions, QuitterEnregistreToutOuRienQuandLeDelaiEstHorsDesBornes)
{
    Options o;
    o.ctx.parametres.FichierQuestions = QStringLiteral("QUIZ.MVQ");
    ValeursOptions v = o.regles.charger();
    v.themesPerso = {true, false, true};
    v.ambiance = {true, false};
    v.avecDelai = true;
    v.message = QStringLiteral("Nouveau message");
    v.sansConseil = true;
    v.fichierDefaut = true;
    v.escarmouche = true;
    v.eviterPosees = false;
    // choisirAmbiance(0, true) turns sounds off (SansSon 1), which is why leaving is silent at the
    // end.
    o.regles.choisirAmbiance(0, true);
    EXPECT_EQ(o.ctx.parametres.SansSon, 1);
    // Byte snapshot of the stored options, to prove a refused leaving leaves the file untouched.
    const QByteArray avant = o.dir.read("options.prm");

    // A personalised delay outside 10..32000: said, and nothing stored.
    for (const char *refuse : {"5", "32001", "abc"}) {
        o.fake.dialogs.clear();
        v.delai = QString::fromLatin1(refuse);
        EXPECT_FALSE(o.regles.quitter(v).has_value()) << refuse;
        ASSERT_EQ(o.fake.dialogs.texts().size(), 1) << refuse;
        EXPECT_TRUE(o.fake.dialogs.texts()[0].contains(QStringLiteral("entre 10 et 32000")));
        EXPECT_EQ(o.dir.read("options.prm"), avant);
        EXPECT_EQ(o.ctx.menu.MessageMenu, QStringLiteral("Bienvenue"));
        EXPECT_FALSE(configJeu::modeEscarmouche(o.dir.path()));
    }

    o.fake.dialogs.clear();
    v.delai = QStringLiteral("45");
    ASSERT_TRUE(o.regles.quitter(v).has_value());
    EXPECT_EQ(o.fake.dialogs.texts(), QStringList{});
    const FicheReglages r = o.stocke();
    // themesPerso was given three values and the rest default to false, so only themes 0 and 2 are
    // stored as -1.
    EXPECT_EQ(r.ThemesPerso, (std::array<std::int16_t, 9>{-1, 0, -1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.Ambiance, (std::array<std::int16_t, 2>{-1, 0}));
    EXPECT_EQ(r.ModeDelai, 1);
    EXPECT_EQ(r.DelaiRep, 45);
    EXPECT_EQ(r.SansConseil, 1);
    EXPECT_EQ(r.MessageMenu.trimmed(), QStringLiteral("Nouveau message"));
    // With the box ticked, the question file becomes the default, both in the record and as the
    // menu's current default.
    EXPECT_EQ(r.FichierDefaut.trimmed(), QStringLiteral("QUIZ.MVQ"));
    EXPECT_EQ(o.ctx.menu.MessageMenu, QStringLiteral("Nouveau message"));
    EXPECT_EQ(o.ctx.menu.FichierDefautCourant, QStringLiteral("QUIZ.MVQ"));
    EXPECT_TRUE(configJeu::modeEscarmouche(o.dir.path()));
    EXPECT_FALSE(configJeu::eviterQuestionsPosees(o.dir.path()));
    EXPECT_FALSE(o.ctx.parametres.EviterQuestionsPosees);
    // Sounds switched off: leaving is silent.
    EXPECT_EQ(o.fake.sounds.names(), QStringList{});
}

// A 13-character name exceeds the 12-character limit, so the old default BASE.MVQ stays stored.
// quitter still succeeds and shows one message.
TEST(ReglesOptions, UnNomTropLongNeDevientPasLeFichierParDefaut)
{
    Options o;
    o.stocker([](FicheReglages &r) { r.FichierDefaut = QStringLiteral("BASE.MVQ"); });
    o.ctx.parametres.FichierQuestions = QStringLiteral("QUESTIONS.MVQ"); // 13 characters
    ValeursOptions v = o.regles.charger();
    v.fichierDefaut = true;
    ASSERT_TRUE(o.regles.quitter(v).has_value());
    EXPECT_EQ(o.stocke().FichierDefaut.trimmed(), QStringLiteral("BASE.MVQ"));
    ASSERT_EQ(o.fake.dialogs.texts().size(), 1);
    EXPECT_TRUE(o.fake.dialogs.texts()[0].contains(QStringLiteral("12 caractères au plus")));
    // Sounds on: leaving rings.
    EXPECT_EQ(o.fake.sounds.names(), QStringList{"ding.wav"});
}

// Forgetting the history of the file in use asks first, touches no other
// file's games, and says why nothing was forgotten.
TEST(ReglesOptions, OublierLHistoriqueDuFichierEnUsage)
{
    // Three starting states: a directory squatting the history's database name, a history holding
    // only another file's game, or two BASE.MVQ games among one AUTRE.MVQ game.
    enum class Avant { Indisponible, SansPartie, DeuxParties };
    const struct {
        Avant avant;
        Answer reponse;
        bool oublie;
        int restantes; // games of BASE.MVQ afterwards
        const char *dernierMessage;
    } cas[] = {
        {Avant::Indisponible, Answer::Yes, false, 0, "n'est pas disponible"},
        {Avant::SansPartie, Answer::Yes, false, 0,
         "L'historique ne contient aucune partie jouée avec le fichier BASE.MVQ."},
        {Avant::DeuxParties, Answer::No, false, 2, "Les 2 partie(s) jouée(s) avec ce fichier"},
        {Avant::DeuxParties, Answer::Yes, true, 0, "L'historique du fichier BASE.MVQ est oublié."},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.dernierMessage);
        Options o;
        // The space-padded name still yields messages and counts for BASE.MVQ, so the name is used
        // trimmed.
        o.ctx.parametres.FichierQuestions = QStringLiteral(" BASE.MVQ ");
        if (c.avant == Avant::Indisponible) {
            ASSERT_TRUE(QDir(o.dir.path()).mkdir(QStringLiteral("malvido.db")));
        } else {
            // Games are recorded through a separate Historique on the same directory. AUTRE.MVQ
            // always has one game, to check it is never touched.
            historique::Historique h(o.dir.path());
            std::vector<const char *> fichiers = {"AUTRE.MVQ"};
            if (c.avant == Avant::DeuxParties)
                fichiers = {"BASE.MVQ", "AUTRE.MVQ", "BASE.MVQ"};
            for (const char *f : fichiers) {
                historique::Partie p;
                p.debut = QDateTime(QDate(2026, 11, 1), QTime(20, 0));
                p.fichier = QString::fromLatin1(f);
                p.mode = QStringLiteral("normal");
                p.joueurs = {{QStringLiteral("ALICE"), 50, 0, 1}};
                ASSERT_TRUE(h.enregistrer(p));
            }
        }
        // The queued answer only matters when a yes/no question is shown, which happens in the
        // two-game cases alone.
        o.fake.dialogs.queueAnswer(c.reponse);
        EXPECT_EQ(o.regles.oublierHistorique(), c.oublie);
        ASSERT_FALSE(o.fake.dialogs.shown.empty());
        EXPECT_TRUE(o.fake.dialogs.last().text.contains(QString::fromUtf8(c.dernierMessage)))
            << o.fake.dialogs.last().text.toStdString();
        // With no usable history there are no counts to check.
        if (c.avant == Avant::Indisponible)
            continue;
        // Answering No keeps both BASE.MVQ games, Yes leaves none.
        EXPECT_EQ(o.ctx.historique.nombreParties(QStringLiteral("BASE.MVQ")), c.restantes);
        EXPECT_EQ(o.ctx.historique.nombreParties(QStringLiteral("AUTRE.MVQ")), 1);
        // Only two games to forget are worth a question.
        const bool demande =
            std::any_of(o.fake.dialogs.shown.begin(), o.fake.dialogs.shown.end(),
                        [](const FakeDialogs::Shown &m) { return m.buttons == Buttons::YesNo; });
        EXPECT_EQ(demande, c.avant == Avant::DeuxParties);
    }
}

// Choosing the file already shown keeps it the default one; another file
// clears the box, whose tick would make it the default on leaving.
TEST(ReglesOptions, UnAutreFichierChoisiNEstPasLeFichierParDefaut)
{
    // resteParDefaut compares the chosen and shown names ignoring case and surrounding spaces. An
    // empty shown name never matches, and QUIZ2.MVQ is not taken for QUIZ.MVQ.
    const struct {
        const char *choisi, *montre;
        bool coche;
    } cas[] = {
        {"QUIZ.MVQ", "QUIZ.MVQ", true},   {"quiz.mvq", "QUIZ.MVQ", true},
        {" QUIZ.MVQ ", "QUIZ.MVQ", true}, {"AUTRE.MVQ", "QUIZ.MVQ", false},
        {"QUIZ.MVQ", "", false},          {"QUIZ2.MVQ", "QUIZ.MVQ", false},
    };
    for (const auto &c : cas)
        EXPECT_EQ(ReglesOptions::resteParDefaut(QString::fromLatin1(c.choisi),
                                                QString::fromLatin1(c.montre)),
                  c.coche)
            << c.choisi << " / " << c.montre;
}
