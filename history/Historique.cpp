// SPDX-License-Identifier: GPL-3.0-or-later
#include "Historique.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>

namespace historique
{

namespace
{

// SQLite's primary result codes that matter here.
enum CodeSqlite {
    Occupe = 5,
    Verrouille = 6,
    LectureSeule = 8,
    ErreurES = 10,
    Endommage = 11,
    Plein = 13,
    Inouvrable = 14,
    PasUneBase = 26,
};

// nativeErrorCode is text. An extended SQLite code keeps its primary code in the low byte, so
// 0x105 gives 5 (busy). A missing or non-numeric code gives -1, which matches no case.
int code(const QSqlError &e)
{
    bool ok = false;
    const int c = e.nativeErrorCode().toInt(&ok);
    return ok ? (c & 0xFF) : -1;
}

// The common failures get a sentence for the player. Any other error falls back to the driver's
// text, then Qt's text, then "erreur inconnue".
QString raisonDe(const QSqlError &e)
{
    switch (code(e)) {
    case Occupe:
    case Verrouille:
        return QStringLiteral("la base est utilisée par un autre programme, sans doute une autre "
                              "partie en cours");
    case LectureSeule:
    case Inouvrable:
        return QStringLiteral("le dossier du programme n'est pas accessible en écriture");
    case Plein: return QStringLiteral("le disque est plein");
    case ErreurES: return QStringLiteral("erreur d'écriture sur le disque");
    default: break;
    }
    const QString t = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return t.isEmpty() ? QStringLiteral("erreur inconnue") : t;
}

// Each object has a connection of its own (Qt SQL names them).
QString nouveauNom()
{
    // The counter is atomic, so two objects built on different threads never get the same name;
    // the first name is malvido-historique-1.
    static std::atomic<int> n{0};
    return QStringLiteral("malvido-historique-%1").arg(++n);
}

QString normaliserFichier(const QString &f)
{
    // File names are trimmed and upper-cased both when stored and when looked up, so " base.mvq"
    // and "BASE.MVQ" refer to the same file's games.
    return f.trimmed().toUpper();
}

// Qt binds a null string as SQL NULL: an empty text is stored as ''.
QVariant texte(const QString &s)
{
    // Without this, a null QString would break the NOT NULL constraints on the text columns.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// When a new database is made, these statements run in this order inside one transaction, and the
// version row is added after them.
const char *const Schema[] = {
    "CREATE TABLE version (numero INTEGER NOT NULL)",
    "CREATE TABLE parties ("
    " id INTEGER PRIMARY KEY,"
    " debut TEXT NOT NULL,"
    " fichier TEXT NOT NULL,"
    " mode TEXT NOT NULL,"
    " nb_questions INTEGER NOT NULL,"
    " themes TEXT NOT NULL,"
    " delai INTEGER NOT NULL,"
    " abandon INTEGER NOT NULL,"
    " posees INTEGER NOT NULL)",
    "CREATE INDEX parties_fichier ON parties (fichier, id)",
    "CREATE TABLE joueurs ("
    " partie INTEGER NOT NULL,"
    " place INTEGER NOT NULL,"
    " nom TEXT NOT NULL,"
    " pourcentage INTEGER NOT NULL,"
    " points_pari INTEGER NOT NULL,"
    " rang INTEGER NOT NULL,"
    " PRIMARY KEY (partie, place)) WITHOUT ROWID",
    "CREATE INDEX joueurs_nom ON joueurs (nom, partie)",
    "CREATE TABLE themes (id INTEGER PRIMARY KEY, nom TEXT NOT NULL UNIQUE)",
    // One row per question asked; reponse_j1..3: each seat's answer
    // (-1 not playing, 0 wrong, 1 right, 2 locked out).
    "CREATE TABLE questions ("
    " partie INTEGER NOT NULL,"
    " ordre INTEGER NOT NULL,"
    " empreinte INTEGER NOT NULL,"
    " theme INTEGER NOT NULL,"
    " reponse_j1 INTEGER NOT NULL,"
    " reponse_j2 INTEGER NOT NULL,"
    " reponse_j3 INTEGER NOT NULL,"
    " PRIMARY KEY (partie, ordre)) WITHOUT ROWID",
    // Kept with every game stored, in the same transaction: what the draw
    // and the editor ask without reading every question row.
    "CREATE TABLE dernieres_poses ("
    " fichier TEXT NOT NULL,"
    " empreinte INTEGER NOT NULL,"
    " partie INTEGER NOT NULL,"
    " PRIMARY KEY (fichier, empreinte)) WITHOUT ROWID",
    "CREATE TABLE bilan_questions ("
    " empreinte INTEGER PRIMARY KEY,"
    " posee INTEGER NOT NULL,"
    " reponses INTEGER NOT NULL,"
    " justes INTEGER NOT NULL)",
};

// "?, ?, ?": the placeholders of a list of n values (one at least).
QString marques(qsizetype n)
{
    // There is always at least one placeholder, so an IN list is never empty; for example, n = 3
    // gives "?, ?, ?".
    QStringList l;
    for (qsizetype i = 0; i < std::max<qsizetype>(n, 1); ++i)
        l << QStringLiteral("?");
    return l.join(QStringLiteral(", "));
}

} // namespace

// The name is kept beside the handle because the connection can only be removed from Qt's registry
// after the handle is closed and released.
struct Historique::Connexion {
    QString nom = nouveauNom();
    QSqlDatabase db;
};

QString nomMode(bool pari, bool escarmouche)
{
    // A skirmish is named "escarmouche" even when the bet mode is also on.
    if (escarmouche)
        return QStringLiteral("escarmouche");
    return pari ? QStringLiteral("pari") : QStringLiteral("normal");
}

// Nothing is opened here; the first call to disponible opens the file.
Historique::Historique(QString dossierProgramme, Acces acces, int attenteMs)
    : dossier_(std::move(dossierProgramme)), acces_(acces), attenteMs_(attenteMs)
{
}

Historique::~Historique()
{
    fermer();
}

QString Historique::chemin() const
{
    return QDir(dossier_).filePath(QString::fromLatin1(NomFichier));
}

void Historique::fermer()
{
    // The cached last askings are dropped as well, so a reopened database is read again in full. A
    // second call finds no connection and does nothing more.
    poses_ = Poses{};
    if (!cx_)
        return;
    const QString nom = cx_->nom;
    cx_->db.close();
    cx_.reset();
    QSqlDatabase::removeDatabase(nom);
}

bool Historique::disponible()
{
    // Opening is tried only once. Indisponible is kept, so later calls neither retry nor produce a
    // second message.
    if (etat_ == Etat::Ferme)
        etat_ = ouvrir() ? Etat::Ouvert : Etat::Indisponible;
    return etat_ == Etat::Ouvert;
}

void Historique::signalerIndisponible(const QString &raison)
{
    // Only the first reason is kept, and none at all once a message has been taken by
    // prendreMessage.
    if (signale_ || !message_.isEmpty())
        return;
    message_ = QStringLiteral("L'historique des parties (%1) n'est pas disponible : %2. Le jeu "
                              "continue sans historique.")
                   .arg(QString::fromLatin1(NomFichier), raison);
}

QString Historique::prendreMessage()
{
    // Handing over the message empties it. Once a real message has been taken, later failures stay
    // silent.
    QString m;
    std::swap(m, message_);
    if (!m.isEmpty())
        signale_ = true;
    return m;
}

void Historique::echec(const QString &operation, const QString &raison, int codeSqlite)
{
    // Only the reason reaches the player; the operation and the code are not used.
    Q_UNUSED(operation);
    Q_UNUSED(codeSqlite);
    signalerIndisponible(raison);
}

bool Historique::ouvrir()
{
    const QString f = chemin();
    // Read access never creates a database: without a file there is nothing to open, and no
    // message is given.
    if (acces_ == Acces::Lecture && !QFileInfo(f).isFile())
        return false;
    // A directory or any other non-file at the path is refused in both modes.
    if (QFileInfo::exists(f) && !QFileInfo(f).isFile()) {
        echec(QStringLiteral("ouvrir"), QStringLiteral("%1 n'est pas un fichier").arg(f), -1);
        return false;
    }
    // There are at most two passes. The second happens only after creerOuMettreAJour has set a
    // damaged file aside, so a new database is created at the same path.
    for (int essai = 0; essai < 2; ++essai) {
        cx_ = std::make_unique<Connexion>();
        cx_->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), cx_->nom);
        // The connection is invalid when the QSQLITE driver cannot be loaded; the empty connection
        // is removed before the failure is reported.
        if (!cx_->db.isValid()) {
            fermer();
            echec(QStringLiteral("ouvrir"),
                  QStringLiteral("le pilote SQLite de Qt (paquet libqt6sql6-sqlite) manque"), -1);
            return false;
        }
        cx_->db.setDatabaseName(f);
        // With this timeout, SQLite waits up to attenteMs_ on another program's lock before
        // failing as busy.
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(attenteMs_);
        if (acces_ == Acces::Lecture)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        cx_->db.setConnectOptions(options);
        if (!cx_->db.open()) {
            const QSqlError e = cx_->db.lastError();
            fermer();
            echec(QStringLiteral("ouvrir"), raisonDe(e), code(e));
            return false;
        }
        if (creerOuMettreAJour())
            return true;
        // Every other failure has already closed the connection and stops here. A retry needs a
        // file set aside during the first pass.
        if (copieEndommagee_.isEmpty() || essai > 0)
            return false;
        // Set aside: start again with a new database.
    }
    return false;
}

// Returns true when the database holds the current schema. Every false return leaves the
// connection closed, either directly or through mettreDeCote, so ouvrir can build a new one.
bool Historique::creerOuMettreAJour()
{
    QSqlQuery q(cx_->db);
    // A corrupt file, or one that is not a database, is set aside only with write access; for a
    // reader it is an ordinary error.
    auto endommagee = [&](const QSqlError &e) {
        const int c = code(e);
        if ((c == Endommage || c == PasUneBase) && acces_ == Acces::Ecriture) {
            mettreDeCote();
            return true;
        }
        return false;
    };
    // This is the first real read of the file, so a file that is not a database fails here.
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        const QSqlError e = q.lastError();
        // The query is released before fermer, so no query still holds the connection being
        // removed.
        q = QSqlQuery();
        if (!endommagee(e)) {
            fermer();
            echec(QStringLiteral("lire"), raisonDe(e), code(e));
        }
        return false;
    }
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    q.finish();

    if (tables.contains(QStringLiteral("version"))) {
        if (!q.exec(QStringLiteral("SELECT max(numero) FROM version")) || !q.next()) {
            const QSqlError e = q.lastError();
            q = QSqlQuery();
            if (!endommagee(e)) {
                fermer();
                echec(QStringLiteral("lire"), raisonDe(e), code(e));
            }
            return false;
        }
        const int version = q.value(0).toInt();
        q.finish();
        // A schema newer than this program's is neither changed nor set aside.
        if (version > VersionSchema) {
            q = QSqlQuery();
            fermer();
            // Left as it is: a newer program will read it again.
            if (!signale_ && message_.isEmpty())
                message_ =
                    QStringLiteral(
                        "L'historique des parties (%1) a été écrit par une version plus récente de "
                        "Malvido : il est laissé tel quel, et le jeu continue sans historique.")
                        .arg(QString::fromLatin1(NomFichier));
            return false;
        }
        if (version == VersionSchema)
            return true;
        // Older schemas are upgraded here, step by step, when there are some.
        q = QSqlQuery();
        fermer();
        echec(QStringLiteral("lire"), QStringLiteral("version %1 du fichier inconnue").arg(version),
              -1);
        return false;
    }
    if (!tables.isEmpty()) {
        // A database, but not ours: set aside as it is.
        q = QSqlQuery();
        if (acces_ == Acces::Ecriture) {
            mettreDeCote();
        } else {
            fermer();
        }
        return false;
    }
    // An empty database opened for reading has no history to show, so it is closed without a
    // message.
    if (acces_ == Acces::Lecture) {
        q = QSqlQuery();
        fermer();
        return false;
    }
    // A new database.
    bool ok = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    // The write lock is taken before the first table. The whole schema and its version row are
    // committed together or rolled back, so no half-made schema is left behind.
    for (const char *ordre : Schema)
        ok = ok && q.exec(QString::fromLatin1(ordre));
    ok =
        ok && q.exec(QStringLiteral("INSERT INTO version (numero) VALUES (%1)").arg(VersionSchema));
    ok = ok && q.exec(QStringLiteral("COMMIT"));
    if (!ok) {
        const QSqlError e = q.lastError();
        // The rollback goes through a fresh query; the error was already read from q.
        QSqlQuery(cx_->db).exec(QStringLiteral("ROLLBACK"));
        q = QSqlQuery();
        fermer();
        echec(QStringLiteral("créer"), raisonDe(e), code(e));
        return false;
    }
    return true;
}

void Historique::mettreDeCote()
{
    // The open connection is closed before the file under it is renamed.
    fermer();
    const QString f = chemin();
    const QString horodatage =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString cible = f + QStringLiteral(".endommage-") + horodatage;
    for (int n = 2; QFileInfo::exists(cible); ++n)
        cible = f + QStringLiteral(".endommage-%1-%2").arg(horodatage).arg(n);
    // If the rename fails, copieEndommagee_ stays empty, so ouvrir does not try again.
    if (!QFile::rename(f, cible)) {
        echec(QStringLiteral("mettre de côté"),
              QStringLiteral("le fichier est endommagé et ne peut pas être renommé"), -1);
        return;
    }
    // A journal left beside it belongs to it, not to the new database.
    for (const char *suffixe : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(f + QLatin1String(suffixe)))
            QFile::rename(f + QLatin1String(suffixe), cible + QLatin1String(suffixe));
    copieEndommagee_ = cible;
    // This message is not given over a message already pending or already taken.
    if (!signale_ && message_.isEmpty())
        message_ = QStringLiteral("L'historique des parties (%1) était endommagé : il a été mis "
                                  "de côté sous le nom %2 et un nouvel historique commence.")
                       .arg(QString::fromLatin1(NomFichier), QFileInfo(cible).fileName());
}

// The game, its players, its themes, each question asked and the two running tables are all
// written in one IMMEDIATE transaction. A reader sees all of a game or none of it, and any failure
// rolls back everything. Each question's reponses must hold three values, one for each seat
// column.
bool Historique::enregistrer(Partie &partie)
{
    if (acces_ != Acces::Ecriture || !disponible())
        return false;
    QSqlDatabase &db = cx_->db;
    QSqlQuery q(db);
    // Rolls back, records the reason for the player and returns false, leaving partie untouched.
    auto rater = [&](const QSqlQuery &echoue) {
        const QSqlError e = echoue.lastError();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        echec(QStringLiteral("enregistrer"), raisonDe(e), code(e));
        return false;
    };
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return rater(q);

    const QString fichier = normaliserFichier(partie.fichier);
    q.prepare(QStringLiteral(
        "INSERT INTO parties (debut, fichier, mode, nb_questions, themes, delai, abandon, posees) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(partie.debut.toString(Qt::ISODate));
    q.addBindValue(texte(fichier));
    q.addBindValue(texte(partie.mode));
    q.addBindValue(partie.nbQuestions);
    q.addBindValue(texte(partie.themes));
    q.addBindValue(partie.delai);
    q.addBindValue(partie.abandon ? 1 : 0);
    // posees is stored as the number of questions actually recorded, not the value held in partie.
    q.addBindValue(int(partie.questions.size()));
    if (!q.exec())
        return rater(q);
    // The new game's id, which every later row of this game refers to.
    const qint64 id = q.lastInsertId().toLongLong();

    QSqlQuery j(db);
    j.prepare(QStringLiteral("INSERT INTO joueurs (partie, place, nom, pourcentage, points_pari, "
                             "rang) VALUES (?, ?, ?, ?, ?, ?)"));
    // place is the index in joueurs: 0 is the first seat, the one that reponse_j1 belongs to.
    // Names are stored trimmed and upper-cased.
    for (size_t p = 0; p < partie.joueurs.size(); ++p) {
        const JoueurPartie &jp = partie.joueurs[p];
        j.addBindValue(id);
        j.addBindValue(int(p));
        j.addBindValue(texte(jp.nom.trimmed().toUpper()));
        j.addBindValue(jp.pourcentage);
        j.addBindValue(jp.pointsPari);
        j.addBindValue(jp.rang);
        if (!j.exec())
            return rater(j);
    }

    // Theme names, each stored once.
    std::map<QString, qint64> themes;
    QSqlQuery ti(db), ts(db);
    // INSERT OR IGNORE leaves an existing name alone because nom is UNIQUE, and the SELECT then
    // finds the id whether the theme was new or not.
    ti.prepare(QStringLiteral("INSERT OR IGNORE INTO themes (nom) VALUES (?)"));
    ts.prepare(QStringLiteral("SELECT id FROM themes WHERE nom = ?"));
    // A theme already seen in this game comes from the map, without querying again.
    auto theme = [&](const QString &nom, qint64 &out) {
        const auto it = themes.find(nom);
        if (it != themes.end()) {
            out = it->second;
            return true;
        }
        ti.addBindValue(texte(nom));
        ts.addBindValue(texte(nom));
        if (!ti.exec() || !ts.exec() || !ts.next())
            return false;
        out = ts.value(0).toLongLong();
        ts.finish();
        themes[nom] = out;
        return true;
    };

    QSqlQuery qq(db), dp(db), bq(db);
    qq.prepare(QStringLiteral("INSERT INTO questions (partie, ordre, empreinte, theme, reponse_j1, "
                              "reponse_j2, reponse_j3) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    dp.prepare(
        QStringLiteral("INSERT INTO dernieres_poses (fichier, empreinte, partie) VALUES (?, ?, ?) "
                       "ON CONFLICT (fichier, empreinte) DO UPDATE SET partie = excluded.partie"));
    bq.prepare(QStringLiteral(
        "INSERT INTO bilan_questions (empreinte, posee, reponses, justes) VALUES (?, 1, ?, ?) "
        "ON CONFLICT (empreinte) DO UPDATE SET posee = posee + 1, "
        "reponses = reponses + excluded.reponses, justes = justes + excluded.justes"));
    // ordre counts from 1. A seat counts as answering unless it is Absent, and as right only when
    // it is Juste: one right, one wrong and one absent seat give reponses 2 and justes 1.
    for (size_t n = 0; n < partie.questions.size(); ++n) {
        const QuestionPosee &qp = partie.questions[n];
        qint64 idTheme = 0;
        // The failing query is ts when it has an error; otherwise it is the insert ti.
        if (!theme(qp.theme.trimmed(), idTheme))
            return rater(ts.lastError().isValid() ? ts : ti);
        int reponses = 0, justes = 0;
        qq.addBindValue(id);
        qq.addBindValue(int(n) + 1);
        qq.addBindValue(qint64(qp.empreinte));
        qq.addBindValue(idTheme);
        for (Reponse r : qp.reponses) {
            qq.addBindValue(int(r));
            reponses += r != Reponse::Absent ? 1 : 0;
            justes += r == Reponse::Juste ? 1 : 0;
        }
        if (!qq.exec())
            return rater(qq);
        // The upsert keeps, for this file and question, the id of the game stored last. A new id
        // is above every existing one, so that id is the newest.
        dp.addBindValue(texte(fichier));
        dp.addBindValue(qint64(qp.empreinte));
        dp.addBindValue(id);
        if (!dp.exec())
            return rater(dp);
        // A question asked twice in one game is counted twice in posee.
        bq.addBindValue(qint64(qp.empreinte));
        bq.addBindValue(reponses);
        bq.addBindValue(justes);
        if (!bq.exec())
            return rater(bq);
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        return rater(q);
    // These are written back only after the commit has succeeded.
    partie.id = id;
    partie.posees = int(partie.questions.size());
    return true;
}

// Maps each question's hash to the id of the last game of that file in which it was asked. The
// cache follows one file at a time; asking for another file, or any failure, starts it empty. The
// returned map's content changes with the next call or with fermer.
const std::unordered_map<std::int64_t, std::int64_t> &
Historique::dernieresPoses(const QString &fichier)
{
    const QString f = normaliserFichier(fichier);
    auto oublierPoses = [&] {
        poses_ = Poses{};
        poses_.fichier = f;
    };
    if (poses_.fichier != f)
        oublierPoses();
    if (!disponible() || !lirePoses())
        oublierPoses();
    return poses_.parEmpreinte;
}

// Reads only what changed since the last call. If the file's first game id is the same and its
// last id has grown, only the questions of the newer games are merged. If either bound moved in
// any other way, the map is rebuilt from dernieres_poses. If both bounds are unchanged, nothing is
// read. For example, cached bounds 3 and 10 followed by 3 and 12 read only games 11 and 12.
bool Historique::lirePoses()
{
    QSqlDatabase &db = cx_->db;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    auto rater = [&]() {
        const QSqlError e = q.lastError();
        q = QSqlQuery();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        echec(QStringLiteral("lire"), raisonDe(e), code(e));
        return false;
    };
    // One read transaction: the bounds and the rows are of the same moment.
    if (!q.exec(QStringLiteral("BEGIN")))
        return rater();
    // Each bound alone in its query: SQLite then reads it from the index.
    q.prepare(QStringLiteral("SELECT (SELECT min(id) FROM parties WHERE fichier = ?),"
                             " (SELECT max(id) FROM parties WHERE fichier = ?)"));
    q.addBindValue(poses_.fichier);
    q.addBindValue(poses_.fichier);
    if (!q.exec() || !q.next())
        return rater();
    // When the file has no game, the bound is NULL, read as 0.
    const qint64 premiere = q.value(0).isNull() ? 0 : q.value(0).toLongLong();
    const qint64 derniere = q.value(1).isNull() ? 0 : q.value(1).toLongLong();
    q.finish();
    const bool suite = premiere == poses_.premiere && derniere >= poses_.derniere;
    if (!suite || derniere != poses_.derniere) {
        if (suite) {
            // Only the games stored since the last reading.
            q.prepare(QStringLiteral("SELECT q.empreinte, q.partie FROM parties p"
                                     " JOIN questions q ON q.partie = p.id"
                                     " WHERE p.fichier = ? AND p.id > ?"));
            q.addBindValue(poses_.fichier);
            q.addBindValue(qint64(poses_.derniere));
        } else {
            poses_.parEmpreinte.clear();
            q.prepare(
                QStringLiteral("SELECT empreinte, partie FROM dernieres_poses WHERE fichier = ?"));
            q.addBindValue(poses_.fichier);
        }
        if (!q.exec())
            return rater();
        auto &m = poses_.parEmpreinte;
        while (q.next()) {
            const std::int64_t partie = q.value(1).toLongLong();
            // An existing entry is replaced only by a later game.
            const auto [it, nouvelle] = m.try_emplace(q.value(0).toLongLong(), partie);
            if (!nouvelle && it->second < partie)
                it->second = partie;
        }
        q.finish();
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        return rater();
    // The bounds are kept only once the whole read has succeeded.
    poses_.premiere = premiere;
    poses_.derniere = derniere;
    return true;
}

// Removes every game of one file, with its players and questions, takes their share out of
// bilan_questions and drops the file's last askings, all in one IMMEDIATE transaction. The cached
// askings are cleared afterwards.
bool Historique::oublier(const QString &fichier)
{
    if (acces_ != Acces::Ecriture || !disponible())
        return false;
    QSqlDatabase &db = cx_->db;
    QSqlQuery q(db);
    auto rater = [&]() {
        const QSqlError e = q.lastError();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        echec(QStringLiteral("oublier"), raisonDe(e), code(e));
        return false;
    };
    const QString f = normaliserFichier(fichier);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return rater();
    // What the file's games added to the questions' totals is taken off.
    const QString parties = QStringLiteral("(SELECT id FROM parties WHERE fichier = ?)");
    // Per question hash, this counts n times asked, r seats that answered (column >= 0) and j
    // right answers (column = 1). SQLite adds up each comparison as 0 or 1.
    q.prepare(QStringLiteral("CREATE TEMP TABLE retrait AS SELECT empreinte, count(*) AS n,"
                             " sum((reponse_j1 >= 0) + (reponse_j2 >= 0) + (reponse_j3 >= 0)) AS r,"
                             " sum((reponse_j1 = 1) + (reponse_j2 = 1) + (reponse_j3 = 1)) AS j"
                             " FROM questions WHERE partie IN %1 GROUP BY empreinte")
                  .arg(parties));
    q.addBindValue(f);
    if (!q.exec())
        return rater();
    // Rows brought down to zero times asked are deleted. The temporary table is dropped so that a
    // later call on this connection can create it again.
    const char *const ordres[] = {
        "UPDATE bilan_questions SET"
        " posee = posee - (SELECT n FROM retrait r WHERE r.empreinte = bilan_questions.empreinte),"
        " reponses = reponses - (SELECT r FROM retrait r WHERE r.empreinte = "
        "bilan_questions.empreinte),"
        " justes = justes - (SELECT j FROM retrait r WHERE r.empreinte = bilan_questions.empreinte)"
        " WHERE empreinte IN (SELECT empreinte FROM retrait)",
        "DELETE FROM bilan_questions WHERE posee <= 0",
        "DROP TABLE retrait",
    };
    for (const char *o : ordres)
        if (!q.exec(QString::fromLatin1(o)))
            return rater();
    // Questions and players are deleted before their games, since their subquery finds the games
    // by file in parties.
    for (const QString &o :
         {QStringLiteral("DELETE FROM questions WHERE partie IN %1").arg(parties),
          QStringLiteral("DELETE FROM joueurs WHERE partie IN %1").arg(parties),
          QStringLiteral("DELETE FROM parties WHERE fichier = ?"),
          QStringLiteral("DELETE FROM dernieres_poses WHERE fichier = ?")}) {
        q.prepare(o);
        q.addBindValue(f);
        if (!q.exec())
            return rater();
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        return rater();
    poses_ = Poses{};
    return true;
}

// The limit counts games in the subquery, not joined rows, so a game of three players counts once.
// Rows come newest game first, then by seat, and consecutive rows with the same id are folded into
// one Partie. The LEFT JOIN keeps a game that has no players.
std::vector<Partie> Historique::dernieresParties(int limite, const QString &fichier)
{
    std::vector<Partie> out;
    if (!disponible())
        return out;
    QSqlQuery q(cx_->db);
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT p.id, p.debut, p.fichier, p.mode, p.nb_questions, p.themes, p.delai,"
                       " p.abandon, p.posees, j.nom, j.pourcentage, j.points_pari, j.rang"
                       " FROM (SELECT * FROM parties %1 ORDER BY id DESC LIMIT ?) p"
                       " LEFT JOIN joueurs j ON j.partie = p.id ORDER BY p.id DESC, j.place")
            .arg(fichier.isEmpty() ? QString() : QStringLiteral("WHERE fichier = ?")));
    if (!fichier.isEmpty())
        q.addBindValue(normaliserFichier(fichier));
    q.addBindValue(limite);
    // A failed read is reported and gives an empty list, like an absent history.
    if (!q.exec()) {
        echec(QStringLiteral("lire"), raisonDe(q.lastError()), code(q.lastError()));
        return out;
    }
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        if (out.empty() || out.back().id != id) {
            Partie p;
            p.id = id;
            p.debut = QDateTime::fromString(q.value(1).toString(), Qt::ISODate);
            p.fichier = q.value(2).toString();
            p.mode = q.value(3).toString();
            p.nbQuestions = q.value(4).toInt();
            p.themes = q.value(5).toString();
            p.delai = q.value(6).toInt();
            p.abandon = q.value(7).toInt() != 0;
            p.posees = q.value(8).toInt();
            out.push_back(std::move(p));
        }
        // A NULL name means the game had no player row.
        if (!q.value(9).isNull())
            out.back().joueurs.push_back({q.value(9).toString(), q.value(10).toInt(),
                                          q.value(11).toInt(), q.value(12).toInt()});
    }
    return out;
}

// A key for comparing player names: the name is decomposed, its combining marks are dropped and it
// is upper-cased, so "Élodie " and "ELODIE" give the same key.
QString cleJoueur(const QString &nom)
{
    const QString d = nom.trimmed().normalized(QString::NormalizationForm_D);
    QString cle;
    cle.reserve(d.size());
    for (const QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing)
            cle += c;
    return cle.toUpper();
}

// Returns every stored spelling with the same key as nom, or nom trimmed and upper-cased when none
// is stored. It uses the connection without calling disponible, so callers must check that first.
QStringList Historique::variantes(const QString &nom)
{
    const QString cle = cleJoueur(nom);
    QStringList out;
    QSqlQuery q(cx_->db);
    q.setForwardOnly(true);
    // Name after name through the index on (nom, partie): a seek per player.
    if (q.exec(QStringLiteral(
            "WITH RECURSIVE n(nom) AS (SELECT min(nom) FROM joueurs"
            " UNION ALL SELECT (SELECT min(nom) FROM joueurs WHERE nom > n.nom) FROM n"
            " WHERE n.nom IS NOT NULL)"
            " SELECT nom FROM n WHERE nom IS NOT NULL")))
        while (q.next()) {
            const QString n = q.value(0).toString();
            if (cleJoueur(n) == cle)
                out << n;
        }
    if (out.isEmpty())
        out << nom.trimmed().toUpper();
    return out;
}

// Returns the most recent players first, up to limite distinct keys. Names are ordered by their
// last game id and every row is read; only the first spelling met for each key is kept, which is
// the one played most recently.
QStringList Historique::joueurs(int limite)
{
    QStringList out;
    if (!disponible())
        return out;
    QSqlQuery q(cx_->db);
    q.setForwardOnly(true);
    // Name after name through the index on (nom, partie), each name's last
    // game read there too: a few seeks per player, not a pass over every
    // player of every game.
    q.prepare(
        QStringLiteral("WITH RECURSIVE n(nom) AS (SELECT min(nom) FROM joueurs"
                       " UNION ALL SELECT (SELECT min(nom) FROM joueurs WHERE nom > n.nom) FROM n"
                       " WHERE n.nom IS NOT NULL)"
                       " SELECT nom, (SELECT max(partie) FROM joueurs j WHERE j.nom = n.nom) AS m"
                       " FROM n WHERE nom IS NOT NULL ORDER BY m DESC, nom LIMIT ?"));
    // Every spelling read, one name kept per player: the most recent.
    q.addBindValue(std::numeric_limits<int>::max());
    QSet<QString> vues;
    if (q.exec())
        while (q.next() && out.size() < limite) {
            const QString n = q.value(0).toString();
            const QString cle = cleJoueur(n);
            if (vues.contains(cle))
                continue;
            vues.insert(cle);
            out << n;
        }
    return out;
}

// All spellings of the player are read and abandoned games are left out. The newest limite games
// are taken, then reversed so they run oldest first.
std::vector<PointJoueur> Historique::progression(const QString &nom, int limite)
{
    std::vector<PointJoueur> out;
    if (!disponible())
        return out;
    const QStringList noms = variantes(nom);
    QSqlQuery q(cx_->db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT p.id, p.debut, j.pourcentage FROM joueurs j"
                             " JOIN parties p ON p.id = j.partie"
                             " WHERE j.nom IN (%1) AND p.abandon = 0"
                             " ORDER BY j.partie DESC LIMIT ?")
                  .arg(marques(noms.size())));
    for (const QString &n : noms)
        q.addBindValue(n);
    q.addBindValue(limite);
    if (q.exec())
        while (q.next())
            out.push_back({q.value(0).toLongLong(),
                           QDateTime::fromString(q.value(1).toString(), Qt::ISODate),
                           q.value(2).toInt()});
    std::reverse(out.begin(), out.end());
    return out;
}

// place picks the seat's column: 0 is reponse_j1, 1 is reponse_j2 and any other value is
// reponse_j3. limiteParties counts the player's latest games. Themes never answered are dropped,
// and the rest are sorted by part() from highest, with equal ones keeping the query's order.
std::vector<BilanTheme> Historique::themesJoueur(const QString &nom, int limiteParties)
{
    std::vector<BilanTheme> out;
    if (!disponible())
        return out;
    const QStringList noms = variantes(nom);
    QSqlQuery q(cx_->db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
                  "SELECT t.nom,"
                  " sum(CASE jp.place WHEN 0 THEN q.reponse_j1 >= 0 WHEN 1 THEN q.reponse_j2 >= 0"
                  " ELSE q.reponse_j3 >= 0 END),"
                  " sum(CASE jp.place WHEN 0 THEN q.reponse_j1 = 1 WHEN 1 THEN q.reponse_j2 = 1"
                  " ELSE q.reponse_j3 = 1 END)"
                  " FROM (SELECT partie, place FROM joueurs WHERE nom IN (%1)"
                  " ORDER BY partie DESC LIMIT ?) jp"
                  " JOIN questions q ON q.partie = jp.partie"
                  " JOIN themes t ON t.id = q.theme"
                  " GROUP BY t.nom")
                  .arg(marques(noms.size())));
    for (const QString &n : noms)
        q.addBindValue(n);
    q.addBindValue(limiteParties);
    if (q.exec())
        while (q.next())
            if (q.value(1).toInt() > 0)
                out.push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()});
    std::stable_sort(out.begin(), out.end(),
                     [](const BilanTheme &a, const BilanTheme &b) { return a.part() > b.part(); });
    return out;
}

// Returns the whole table, keyed by question hash; the map is empty when the read fails.
std::unordered_map<std::int64_t, BilanQuestion> Historique::bilanQuestions()
{
    std::unordered_map<std::int64_t, BilanQuestion> out;
    if (!disponible())
        return out;
    QSqlQuery q(cx_->db);
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT empreinte, posee, reponses, justes FROM bilan_questions")))
        while (q.next())
            out[q.value(0).toLongLong()] = {q.value(1).toInt(), q.value(2).toInt(),
                                            q.value(3).toInt()};
    return out;
}

// An empty fichier counts every game, and a failure counts as 0.
int Historique::nombreParties(const QString &fichier)
{
    if (!disponible())
        return 0;
    QSqlQuery q(cx_->db);
    q.prepare(fichier.isEmpty() ? QStringLiteral("SELECT count(*) FROM parties")
                                : QStringLiteral("SELECT count(*) FROM parties WHERE fichier = ?"));
    if (!fichier.isEmpty())
        q.addBindValue(normaliserFichier(fichier));
    if (q.exec() && q.next())
        return q.value(0).toInt();
    return 0;
}

} // namespace historique
