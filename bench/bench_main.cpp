// Runs every registered figure: `malvido_bench [rounds] [name filter]`.
#include "Bench.h"

#include "QuestionRecord.h"
#include "RecordFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

std::vector<BenchFigure> &benchFigures()
{
    static std::vector<BenchFigure> figures;
    return figures;
}

std::vector<std::function<void()>> &benchTeardowns()
{
    static std::vector<std::function<void()>> teardowns;
    return teardowns;
}

QString benchFolder()
{
    static QTemporaryDir dir;
    return dir.path();
}

QString benchQuestionFile(int count)
{
    const QString path = QDir(benchFolder()).filePath(QStringLiteral("BENCH%1.MVQ").arg(count));
    if (QFile::exists(path))
        return path;
    QByteArray all;
    all.reserve(qint64(count) * QuestionRecord::Taille);
    for (int i = 0; i < count; ++i) {
        QuestionRecord r;
        r.Question = QStringLiteral("Question numéro %1 : quelle est la bonne réponse ?").arg(i);
        for (int k = 0; k < 3; ++k)
            r.Reponses[k] = QStringLiteral("Réponse %1 de la question %2").arg(k + 1).arg(i);
        r.Explication = QStringLiteral("Explication de la question %1").arg(i);
        r.setBonneReponse(1 + i % 3);
        r.NumTheme = static_cast<std::uint8_t>(i % 9);
        r.Auteur = QStringLiteral("BEN");
        all += r.encode();
    }
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(all);
    return path;
}

namespace {

double timeOnce(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    int over = 0;
    for (BenchFigure &f : benchFigures()) {
        if (!filter.isEmpty() && !f.name.contains(filter, Qt::CaseInsensitive))
            continue;
        if (f.setUp)
            f.setUp();
        std::vector<double> ratios;
        for (int i = 0; i < rounds; ++i) {
            if (f.ratioOfRound) {
                ratios.push_back(f.ratioOfRound());
                continue;
            }
            // Alternate the order so caches favour neither side.
            double base = 0, meas = 0;
            if (i % 2) {
                meas = timeOnce(f.runMeasured);
                base = timeOnce(f.runBaseline);
            } else {
                base = timeOnce(f.runBaseline);
                meas = timeOnce(f.runMeasured);
            }
            ratios.push_back(meas / std::max(base, 1.0));
        }
        const double r = median(ratios);
        const bool ok = r <= f.limit;
        over += ok ? 0 : 1;
        std::printf("%s: %.2f x %s (limit %.2f)%s\n", qPrintable(f.name), r,
                    qPrintable(f.baseline), f.limit, ok ? "" : "  ** OVER **");
        std::fflush(stdout);
    }
    for (const auto &teardown : benchTeardowns())
        teardown();
    return over ? 1 : 0;
}
