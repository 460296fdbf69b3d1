// SPDX-License-Identifier: GPL-3.0-or-later
#include "Coupure.h"

#include "coupure/Marqueurs.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>

#if defined(__x86_64__) && defined(__linux__)
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>
// Defined only on x86-64 Linux; without it the stubs near the end make disponible report false and
// executer return an error.
#define COUPURE_DISPONIBLE 1
#endif

namespace coupure
{

#ifdef COUPURE_DISPONIBLE

namespace
{

bool estEcriture(long nr)
{
    // Only these two calls carry their byte count in rdx, so only they can be torn. writev puts an
    // iovec count there instead.
    return nr == SYS_write || nr == SYS_pwrite64;
}

// Whether descriptor `fd` of thread `tid` is a file on a disk (not a pipe,
// an event counter, a terminal or a socket).
bool estFichier(pid_t tid, long fd)
{
    char lien[64];
    std::snprintf(lien, sizeof lien, "/proc/%d/fd/%ld", int(tid), fd);
    char cible[512];
    // readlink does not end its result with a NUL, so one byte is kept for it. A failure or an
    // empty target counts as no file.
    const ssize_t n = ::readlink(lien, cible, sizeof cible - 1);
    if (n <= 0)
        return false;
    cible[n] = '\0';
    // Pipes, sockets and anonymous inodes link to names like "pipe:[…]", which do not start with
    // '/'.
    return cible[0] == '/' && std::strncmp(cible, "/dev/", 5) != 0 &&
           std::strncmp(cible, "/proc/", 6) != 0;
}

// Calls that change what a folder or a file holds, or push it to the disk.
bool estEtape(pid_t tid, const user_regs_struct &r)
{
    // At a syscall-entry stop rax is already overwritten, so the call number is read from
    // orig_rax.
    const long nr = static_cast<long>(r.orig_rax);
    const int ouverture = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;
    const long fd = static_cast<long>(static_cast<int>(r.rdi));
    switch (nr) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_pwritev2:
    case SYS_ftruncate:
    case SYS_fallocate:
    case SYS_fsync:
    case SYS_fdatasync:
    case SYS_sync_file_range:
    case SYS_sendfile: return estFichier(tid, fd);
    // copy_file_range's destination descriptor is its third argument.
    case SYS_copy_file_range: return estFichier(tid, static_cast<long>(static_cast<int>(r.rdx)));
    // Clone ioctls count whatever the descriptor is.
    case SYS_ioctl: return r.rsi == FICLONE || r.rsi == FICLONERANGE;
    // O_RDONLY is 0, so a read-only open never counts as a step. Any open that writes, creates or
    // truncates does.
    case SYS_open: return (static_cast<int>(r.rsi) & ouverture) != 0;
    case SYS_openat: return (static_cast<int>(r.rdx) & ouverture) != 0;
    case SYS_creat:
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_unlink:
    case SYS_unlinkat:
    case SYS_rmdir:
    case SYS_mkdir:
    case SYS_mkdirat:
    case SYS_truncate:
    case SYS_link:
    case SYS_linkat:
    case SYS_symlink:
    case SYS_symlinkat: return true;
    default: return false;
    }
}

} // namespace

bool disponible(QString *pourquoi)
{
    // A throwaway child asks to be traced. Its exit status of 0 shows that this machine allows it.
    const pid_t p = ::fork();
    if (p == 0) {
        ::_exit(::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0 ? 0 : 1);
    }
    int st = 0;
    if (p < 0 || ::waitpid(p, &st, 0) != p || !WIFEXITED(st) || WEXITSTATUS(st) != 0) {
        if (pourquoi)
            *pourquoi = QStringLiteral("ptrace refused here");
        return false;
    }
    return true;
}

Execution executer(const QString &programme, const QStringList &arguments, Point point)
{
    Execution ex;
    // Everything the child needs is made before the fork: it only calls
    // ptrace and execv afterwards.
    std::vector<QByteArray> octets;
    // The child uses these buffers through argv after the fork, so they must exist before it.
    octets.push_back(QFile::encodeName(programme));
    for (const QString &a : arguments)
        octets.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &b : octets)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    // The leak checker of a sanitizer build cannot run under a tracer.
    std::vector<QByteArray> variables;
    bool asan = false;
    // A copied environment gets detect_leaks=0 appended to an existing ASAN_OPTIONS, or added as a
    // new variable.
    for (char **e = environ; *e; ++e) {
        QByteArray v(*e);
        if (v.startsWith("ASAN_OPTIONS=")) {
            v += ":detect_leaks=0";
            asan = true;
        }
        variables.push_back(v);
    }
    if (!asan)
        variables.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char *> envp;
    for (QByteArray &v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        ex.erreur = QString::fromLocal8Bit(std::strerror(errno));
        return ex;
    }
    // PTRACE_TRACEME makes the execve stop the child with SIGTRAP. If execve fails, the child
    // exits with 127 instead, and the WIFSTOPPED check below reports the error.
    if (pid == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }

    int st = 0;
    if (::waitpid(pid, &st, 0) != pid || !WIFSTOPPED(st)) {
        ex.erreur = QStringLiteral("the program did not start under the tracer");
        return ex;
    }
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE);
    // The start-up runs freely; the thread that gives the start signal is
    // followed call by call from then on.
    ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);

    // Each std::map entry starts false on its first operator[] access.
    std::map<pid_t, bool> suivi;     // threads followed call by call
    std::map<pid_t, bool> dansAppel; // per thread: between entry and exit
    std::map<pid_t, bool> tuerEnSortie;
    bool compte = false;
    bool tue = false;
    for (;;) {
        // __WALL also reports the threads added by PTRACE_O_TRACECLONE, not only the main process.
        const pid_t tid = ::waitpid(-1, &st, __WALL);
        if (tid < 0) {
            if (errno == EINTR)
                continue;
            break; // no child left
        }
        // Only the main process's end sets termine and code. A thread that ends only loses its
        // entry/exit state.
        if (WIFEXITED(st) || WIFSIGNALED(st)) {
            if (tid == pid) {
                ex.termine = WIFEXITED(st);
                ex.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            }
            dansAppel.erase(tid);
            continue;
        }
        if (!WIFSTOPPED(st))
            continue;
        const int sig = WSTOPSIG(st);
        // PTRACE_O_TRACESYSGOOD marks syscall stops with 0x80. Entry and exit stops look the same,
        // so each thread's flag is toggled at every stop to tell them apart.
        if (sig == (SIGTRAP | 0x80)) {
            bool &dedans = dansAppel[tid];
            dedans = !dedans;
            if (!dedans) { // exit of a call
                // A torn write has finished with its shortened count, and the whole program dies
                // here.
                if (tuerEnSortie[tid]) {
                    ::kill(pid, SIGKILL);
                    tue = true;
                }
                ::ptrace(PTRACE_SYSCALL, tid, nullptr, nullptr);
                continue;
            }
            user_regs_struct r{};
            ::ptrace(PTRACE_GETREGS, tid, nullptr, &r);
            const long nr = static_cast<long>(r.orig_rax);
            // The marker writes on DescripteurDebut and DescripteurFin bound the operation. Only
            // calls between them are counted as steps.
            if (nr == SYS_write && static_cast<int>(r.rdi) == DescripteurDebut)
                compte = true;
            else if (nr == SYS_write && static_cast<int>(r.rdi) == DescripteurFin) {
                compte = false;
                // With 5 steps, etape 6 kills here at the end mark. Etape 0 never exceeds the
                // count, so it never kills.
                if (point.etape > int(ex.appels.size()) && !tue) { // just after the last step
                    ::kill(pid, SIGKILL);
                    tue = true;
                }
            } else if (compte && !tue && estEtape(tid, r)) {
                ex.appels.push_back(nr);
                // Writes record their requested size from rdx; every other step records -1.
                ex.tailles.push_back(estEcriture(nr) ? static_cast<long>(r.rdx) : -1);
                // For example, point {3, 100} at an 803-byte write lowers rdx to 100. The write
                // then proceeds and the kill comes at its exit. A point with octets at or above
                // the size, or on a non-write, kills on entry.
                if (int(ex.appels.size()) == point.etape) {
                    if (point.octets >= 0 && estEcriture(nr) &&
                        static_cast<unsigned long long>(point.octets) < r.rdx) {
                        r.rdx = static_cast<unsigned long long>(point.octets);
                        ::ptrace(PTRACE_SETREGS, tid, nullptr, &r);
                        tuerEnSortie[tid] = true;
                    } else {
                        ::kill(pid, SIGKILL);
                        tue = true;
                        ::ptrace(PTRACE_SYSCALL, tid, nullptr, nullptr);
                        continue;
                    }
                }
            }
            ::ptrace(PTRACE_SYSCALL, tid, nullptr, nullptr);
            continue;
        }
        // The upper bits of the status hold a ptrace event, here a clone. The parent is resumed in
        // the same mode it was already in.
        if (st >> 16) { // clone event
            ::ptrace(suivi[tid] ? PTRACE_SYSCALL : PTRACE_CONT, tid, nullptr, nullptr);
            continue;
        }
        // The thread that raises SignalDebut is traced call by call from then on. The signal
        // itself is swallowed, because the thread is resumed with 0.
        if (sig == SignalDebut && !suivi[tid]) {
            suivi[tid] = true;
            ::ptrace(PTRACE_SYSCALL, tid, nullptr, nullptr);
            continue;
        }
        // A new thread's first stop, or a signal for the program.
        const int passe = (sig == SIGSTOP || sig == SIGTRAP) ? 0 : sig;
        ::ptrace(suivi[tid] ? PTRACE_SYSCALL : PTRACE_CONT, tid, nullptr,
                 reinterpret_cast<void *>(long(passe)));
    }
    ex.tue = tue;
    return ex;
}

QString nomAppel(long numero)
{
    // The names let callers match calls, for example on a "rename" prefix or "linkat". A call not
    // listed here is shown as its number.
    switch (numero) {
    case SYS_write: return QStringLiteral("write");
    case SYS_pwrite64: return QStringLiteral("pwrite64");
    case SYS_writev: return QStringLiteral("writev");
    case SYS_open: return QStringLiteral("open");
    case SYS_openat: return QStringLiteral("openat");
    case SYS_rename: return QStringLiteral("rename");
    case SYS_renameat: return QStringLiteral("renameat");
    case SYS_renameat2: return QStringLiteral("renameat2");
    case SYS_unlink: return QStringLiteral("unlink");
    case SYS_unlinkat: return QStringLiteral("unlinkat");
    case SYS_ftruncate: return QStringLiteral("ftruncate");
    case SYS_fsync: return QStringLiteral("fsync");
    case SYS_fdatasync: return QStringLiteral("fdatasync");
    case SYS_mkdir: return QStringLiteral("mkdir");
    case SYS_fallocate: return QStringLiteral("fallocate");
    case SYS_link: return QStringLiteral("link");
    case SYS_linkat: return QStringLiteral("linkat");
    default: return QString::number(numero);
    }
}

#else

// On other platforms the reason is always given and tracing is never available.
bool disponible(QString *pourquoi)
{
    if (pourquoi)
        *pourquoi = QStringLiteral("the crash tracer needs x86-64 Linux");
    return false;
}

// Nothing is run; termine stays false and appels stays empty.
Execution executer(const QString &, const QStringList &, Point)
{
    Execution ex;
    ex.erreur = QStringLiteral("not available");
    return ex;
}

QString nomAppel(long numero)
{
    return QString::number(numero);
}

#endif

} // namespace coupure
