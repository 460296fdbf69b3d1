// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every registered figure: `malvido_bench [processes] [name filter]`.
// The bench starts itself once per side of each round (`--figure NAME
// --side base|meas|pair`, `--scale NAME --records N`): the child prepares
// its fixtures untimed, times its one call and prints the milliseconds.
#include "Bench.h"

#include "FicheQuestion.h"
#include "FichierFiches.h"
#include "Themes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

std::vector<BenchFigure> &benchFigures()
{
    static std::vector<BenchFigure> figures;
    return figures;
}

std::vector<BenchScaling> &benchScalings()
{
    static std::vector<BenchScaling> scalings;
    return scalings;
}

// Runs fn once between the start and the read of a monotonic QElapsedTimer and turns nanoseconds
// into milliseconds with a fractional part, so 1 500 000 ns gives 1.5.
double chrono(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e6;
}

namespace
{

constexpr const char *VariableDossier = "MALVIDO_BENCH_DIR";
// The record counts of every scaling figure, in rising order: mesurerEchelle takes the last one as
// the largest.
constexpr int Tailles[] = {1000, 8000, 16000, 24000, 32767};
// Must be one of Tailles, or parRecordRef stays 0 in mesurerEchelle.
constexpr int TailleReference = 8000;
// The per-record cost at the largest size may be at most 1.3 times the per-record cost at
// TailleReference.
constexpr double LimiteEchelle = 1.3;

} // namespace

// Read once per process from the environment, so each child finds the folder main put there before
// starting it; an unset or empty variable ends the process with code 2.
QString benchFolder()
{
    static const QString dossier = [] {
        const QString d = qEnvironmentVariable(VariableDossier);
        if (d.isEmpty()) {
            std::fprintf(stderr, "%s is not set\n", VariableDossier);
            std::exit(2);
        }
        return d;
    }();
    return dossier;
}

void benchThemes(const QString &dossier)
{
    TableThemes t;
    const char *noms[] = {"Géographie", "Histoire", "Sciences", "Nature", "Arts",
                          "Musique",    "Sport",    "Cinéma",   "Langue"};
    // Nine names for nine slots: the count matches the array above.
    for (int k = 0; k < 9; ++k)
        t.setNom(k, QString::fromUtf8(noms[k]));
    themes::ecrire(QDir(dossier).filePath(QStringLiteral("BASE.prm")), t);
}

// Writes `nombre` copies of one three-answer card as records 1 to nombre; any earlier BASE.TMP is
// removed first so writing starts from no file.
void benchBaseTmp(const QString &dossier, int nombre)
{
    FicheQuestion q;
    q.Question = QStringLiteral("Q ?");
    q.Reponses = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    q.setBonneReponse(1);
    const QString chemin = QDir(dossier).filePath(QStringLiteral("BASE.TMP"));
    QFile::remove(chemin);
    FichierFiches f;
    f.open(chemin);
    for (int i = 1; i <= nombre; ++i)
        f.write(i, q);
    f.close();
}

QString benchPath(const QString &name)
{
    return QDir(benchFolder()).filePath(name);
}

// Leaves the file in one known cache state, whatever wrote it: its pages are flushed, dropped from
// the page cache, then read through once in 1 MiB chunks so that they are cached again. A file
// that cannot be opened ends the process with code 2.
void benchCacheState(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    // Pages still being written back cannot be dropped.
    ::fsync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    std::vector<char> tampon(size_t(1) << 20);
    while (::read(fd, tampon.data(), tampon.size()) > 0) {
    }
    ::close(fd);
}

// The file name carries the count (BENCH32767.MVQ for 32767 records) and an existing file is
// reused unless rewrite is set. Record i gets good answer 1 + i % 3 and theme i % 9: record 4 gets
// answer 2 and theme 4.
QString benchQuestionFile(int count, bool rewrite)
{
    const QString path = benchPath(QStringLiteral("BENCH%1.MVQ").arg(count));
    if (QFile::exists(path) && !rewrite)
        return path;
    QByteArray all;
    // Sized for count records of FicheQuestion::Taille bytes each, so the appends below need no
    // regrowth.
    all.reserve(qint64(count) * FicheQuestion::Taille);
    for (int i = 0; i < count; ++i) {
        FicheQuestion r;
        r.Question = QStringLiteral("Question numéro %1 : quelle est la bonne réponse ?").arg(i);
        for (int k = 0; k < 3; ++k)
            r.Reponses[k] = QStringLiteral("Réponse %1 de la question %2").arg(k + 1).arg(i);
        r.Explication = QStringLiteral("Explication de la question %1").arg(i);
        r.setBonneReponse(1 + i % 3);
        r.NumTheme = static_cast<std::uint8_t>(i % 9);
        r.Auteur = QStringLiteral("BEN");
        all += r.encode();
    }
    // Written, then renamed into place so that no process ever sees half
    // of it.
    const QString scratch = path + QStringLiteral(".tmp");
    QFile f(scratch);
    const bool ecrit = f.open(QIODevice::WriteOnly) && f.write(all) == all.size() && f.flush();
    // On disk before any figure reads it: no size is measured while the
    // system is still writing its pages back.
    if (!ecrit || ::fsync(f.handle()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(scratch));
        std::exit(2);
    }
    f.close();
    QFile::rename(scratch, path);
    // Runs after the rename, so the cache state is set on the final path that figures open.
    benchCacheState(path);
    return path;
}

namespace
{

// Sorts a copy: an odd count gives the middle value, an even count the mean of the two middle ones
// ({3, 1, 2, 10} sorts to 1, 2, 3, 10 and gives 2.5); an empty vector gives NaN.
double median(std::vector<double> v)
{
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// ---- the child: one side of one round

const BenchFigure *figure(const QString &nom)
{
    // Linear search by exact name; the first match wins and an unknown name gives nullptr, which
    // the child turns into exit code 2.
    for (const BenchFigure &f : benchFigures())
        if (f.name == nom)
            return &f;
    return nullptr;
}

const BenchScaling *echelle(const QString &nom)
{
    for (const BenchScaling &s : benchScalings())
        if (s.name == nom)
            return &s;
    return nullptr;
}

// std::_Exit runs no destructors or atexit handlers, so both streams are flushed by hand first;
// exit code 0 is what lancer requires.
[[noreturn]] void finEnfant()
{
    // Windows and files a figure kept are left to the end of the process.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

[[noreturn]] void enfant(const QStringList &args)
{
    // Returns the word after a key, or an empty string when the key is absent or last.
    auto valeur = [&](const QString &cle) {
        const qsizetype i = args.indexOf(cle);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    plancher::preparerTampon();
    if (args.contains(QStringLiteral("--scale"))) {
        const BenchScaling *s = echelle(valeur(QStringLiteral("--scale")));
        const int n = valeur(QStringLiteral("--records")).toInt();
        // An unknown scaling or a missing or non-positive record count ends with code 2, which the
        // parent reports as a failed child.
        if (!s || n <= 0)
            std::exit(2);
        if (s->setUp)
            s->setUp(n);
        // setUp ran untimed just above; only run(n) falls inside the timer.
        std::printf("ms %.6f\n", chrono([&] { s->run(n); }));
        finEnfant();
    }
    const BenchFigure *f = figure(valeur(QStringLiteral("--figure")));
    const QString cote = valeur(QStringLiteral("--side"));
    if (!f)
        std::exit(2);
    if (f->setUp)
        f->setUp();
    if (cote == QStringLiteral("pair")) {
        // toInt of a missing value gives 0, so at least one round is run; each round's line is
        // flushed at once.
        const int tours = std::max(1, valeur(QStringLiteral("--rounds")).toInt());
        for (int i = 0; i < tours; ++i) {
            const auto [base, mesure] = f->pairMs();
            std::printf("pair %.6f %.6f\n", base, mesure);
            std::fflush(stdout);
        }
    } else if (cote == QStringLiteral("base")) {
        std::printf("ms %.6f\n", f->baselineMs());
    } else {
        std::printf("ms %.6f\n", f->measuredMs());
    }
    finEnfant();
}

// ---- the parent: starts the children and prints the figures

std::vector<std::pair<double, double>> lancer(const QStringList &args)
{
    // Starts this same executable with child arguments and waits up to ten minutes. A timeout, a
    // crash or a nonzero exit prints the child's stderr and ends the parent with code 2. Output
    // lines become pairs: "ms X" gives (NaN, X), "pair B M" gives (B, M); other lines are skipped
    // apart from notes.
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), args);
    const bool fini = p.waitForFinished(10 * 60 * 1000);
    const QByteArray sortie = p.readAllStandardOutput();
    if (!fini || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "bench child %s failed:\n%s\n", qPrintable(args.join(u' ')),
                     p.readAllStandardError().constData());
        std::exit(2);
    }
    std::vector<std::pair<double, double>> mesures;
    for (const QByteArray &ligne : sortie.split('\n')) {
        const QList<QByteArray> mots = ligne.trimmed().split(' ');
        if (mots.size() == 2 && mots[0] == "ms")
            mesures.push_back({std::nan(""), mots[1].toDouble()});
        else if (mots.size() == 3 && mots[0] == "pair")
            mesures.push_back({mots[1].toDouble(), mots[2].toDouble()});
        // A figure's own remark (a memory growth...), shown as it came.
        else if (ligne.startsWith("note "))
            std::printf("  %s\n", ligne.mid(5).constData());
    }
    // A child that printed no usable line counts as a failure too, so callers can always take
    // front().
    if (mesures.empty()) {
        std::fprintf(stderr, "bench child %s printed no figure\n", qPrintable(args.join(u' ')));
        std::exit(2);
    }
    return mesures;
}

double unSeul(const QStringList &args)
{
    // For a base or meas child the single "ms" line's value.
    return lancer(args).front().second;
}

bool afficher(const QString &nom, double ratio, const QString &base, double limite,
              const QString &ms)
{
    // A NaN ratio compares false here, so it counts as over the limit; 1.25 against 1.30 passes.
    const bool ok = ratio <= limite;
    std::printf("%s: %.2f x %s (limit %.2f)  [%s]%s\n", qPrintable(nom), ratio, qPrintable(base),
                limite, qPrintable(ms), ok ? "" : "  ** OVER **");
    std::fflush(stdout);
    return ok;
}

// Two decimals below 10 ms, one from 10 up: 3.456 prints as "3.46 ms", 12.34 as "12.3 ms".
QString ms(double v)
{
    return QString::number(v, 'f', v < 10 ? 2 : 1) + QStringLiteral(" ms");
}

bool mesurerFigure(const BenchFigure &f, int processus)
{
    // prepare runs once in the parent, before and outside every child.
    if (f.prepare)
        f.prepare();
    std::vector<double> bases, mesures;
    const QStringList args{QStringLiteral("--figure"), f.name, QStringLiteral("--side")};
    // With pairMs both sides are timed in one child per round, or in one child for every round
    // when roundsInOneProcess is set; otherwise each side gets its own child each round.
    if (f.pairMs) {
        auto noter = [&](const std::vector<std::pair<double, double>> &v) {
            for (const auto &[b, m] : v) {
                bases.push_back(b);
                mesures.push_back(m);
            }
        };
        if (f.roundsInOneProcess)
            noter(lancer(args + QStringList{QStringLiteral("pair"), QStringLiteral("--rounds"),
                                            QString::number(processus)}));
        else
            for (int i = 0; i < processus; ++i)
                noter(lancer(args + QStringList{QStringLiteral("pair")}));
    } else {
        for (int i = 0; i < processus; ++i) {
            // Alternate the order so that neither side always comes first.
            if (i % 2) {
                mesures.push_back(unSeul(args + QStringList{QStringLiteral("meas")}));
                bases.push_back(unSeul(args + QStringList{QStringLiteral("base")}));
            } else {
                bases.push_back(unSeul(args + QStringList{QStringLiteral("base")}));
                mesures.push_back(unSeul(args + QStringList{QStringLiteral("meas")}));
            }
        }
    }
    // The ratio is the measured median over the baseline median: 13 ms against 10 ms gives 1.30.
    const double b = median(bases), m = median(mesures);
    return afficher(f.name, m / b, f.baseline, f.limit,
                    ms(m) + QStringLiteral(" against ") + ms(b));
}

// The sizes take turns, process after process, so that a burst of other
// work on the machine falls on every size alike rather than on one.
bool mesurerEchelle(const BenchScaling &s, int processus)
{
    // processus rounds of five children each, one per size.
    std::vector<std::vector<double>> mesures(std::size(Tailles));
    for (int i = 0; i < processus; ++i)
        for (size_t k = 0; k < std::size(Tailles); ++k)
            mesures[k].push_back(
                unSeul({QStringLiteral("--scale"), s.name, QStringLiteral("--records"),
                        QString::number(Tailles[k])}));
    QString detail;
    double parRecordRef = 0, parRecordMax = 0;
    for (size_t k = 0; k < std::size(Tailles); ++k) {
        const int n = Tailles[k];
        const double t = median(mesures[k]);
        // With 40 ms at 8000 records the reference is 0.005 ms per record; 180 ms at 32767 gives
        // about 0.00549, a ratio near 1.10.
        if (n == TailleReference)
            parRecordRef = t / n;
        parRecordMax = t / n; // the last size is the largest
        if (!detail.isEmpty())
            detail += QStringLiteral(", ");
        detail += QStringLiteral("%1: %2").arg(n).arg(ms(t));
    }
    return afficher(QStringLiteral("Scaling") + s.name, parRecordMax / parRecordRef,
                    QStringLiteral("its cost per record at %1 records, at %2 records")
                        .arg(TailleReference)
                        .arg(Tailles[std::size(Tailles) - 1]),
                    LimiteEchelle, detail);
}

} // namespace

int main(int argc, char **argv)
{
    // Both are set only when the caller left them empty; they are inherited by every child.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    // enfant never returns, so nothing below runs in a child.
    if (args.contains(QStringLiteral("--figure")) || args.contains(QStringLiteral("--scale")))
        enfant(args);

    // On a machine shared with builds, the bench's processes (children
    // inherit it) take the processor first when they want it: both sides
    // of every figure alike. Without the right to, they share it.
    if (::setpriority(PRIO_PROCESS, 0, -20) == 0)
        std::printf("(bench processes at the highest priority, nice -20)\n");
    else
        std::printf("(bench processes at normal priority: other work on the machine shows "
                    "in the figures)\n");
    // First argument: processes per figure, 7 by default; a non-number or zero gives 0 from toInt
    // and so 1.
    const int processus = !args.isEmpty() ? std::max(1, args[0].toInt()) : 7;
    const QString filtre = args.size() > 1 ? args[1] : QString();
    QTemporaryDir dossier;
    // The temporary folder is deleted when main returns; children inherit its path through the
    // variable.
    qputenv(VariableDossier, QFile::encodeName(dossier.path()));
    benchQuestionFile(32767);

    auto choisie = [&](const QString &nom) {
        // An empty filter selects every figure; otherwise a case-insensitive substring match.
        return filtre.isEmpty() || nom.contains(filtre, Qt::CaseInsensitive);
    };
    int over = 0;
    // The self-check first: a baseline weaker than the floor would make
    // every ratio after it look better than it is.
    for (const BenchFigure &f : benchFigures())
        if (f.name.startsWith(u"SelfCheck") && choisie(f.name) && !mesurerFigure(f, processus)) {
            ++over;
            std::printf("*** SELF-CHECK FAILED: the baseline read is more than %.1f x a bare "
                        "read() loop; no ratio of this run can be trusted ***\n",
                        f.limit);
            std::fprintf(stderr, "*** SELF-CHECK FAILED ***\n");
        }
    for (const BenchFigure &f : benchFigures())
        if (!f.name.startsWith(u"SelfCheck") && choisie(f.name))
            over += mesurerFigure(f, processus) ? 0 : 1;
    bool echelles = false;
    for (const BenchScaling &s : benchScalings())
        echelles = echelles || choisie(QStringLiteral("Scaling") + s.name);
    // The per-size files are rebuilt only when some scaling figure is selected.
    if (echelles)
        for (const int n : Tailles)
            benchQuestionFile(n, true);
    for (const BenchScaling &s : benchScalings())
        if (choisie(QStringLiteral("Scaling") + s.name))
            over += mesurerEchelle(s, processus) ? 0 : 1;
    if (over)
        std::printf("%d figure(s) over their limit\n", over);
    // Exit code 1 when any figure went over its limit.
    return over ? 1 : 0;
}
