// One right check of the user manager (CheckItem, as a charge or a sale
// makes it) against the one read every check needs: the right's own row by
// its code. Held through the administrators group, granted to the user,
// granted to the second of the user's groups, refused, and an unknown code,
// on the test seed plus 200 users in 20 groups with their grants, so that
// each look-up has rows of other users and rights to pass over.
// A report: it prints microseconds per check and the ratio to the bare read;
// it fails only when a step fails or a check answers wrongly. Both engines
// (MariaDB when SUITE_MARIADB_HOST names a server); SUITE_BENCH_SCALE
// multiplies the number of checks.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "framework/db/Transaction.h"
#include "framework/gatekeep/KnownRights.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserAdmin.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Rounds = 5;
constexpr int ExtraUsers = 200;
constexpr int ExtraGroups = 20;
constexpr int RightsPerGroup = 15;

// 200 more users in 20 more groups: each group holds 15 rights, each user
// belongs to two groups and holds three rights of its own.
void addStaff(db::Connection& cnn)
{
    gatekeep::UserAdmin admin(cnn);
    const auto ok = [&](bool done, const char* step) {
        if (!done)
            throw bench::Failure(QStringLiteral("%1: %2").arg(QString::fromLatin1(step), admin.lastError()));
    };
    const QList<gatekeep::RightInfo>& rights = gatekeep::knownRights();
    db::Transaction tx(cnn);
    bench::check(tx.ok(), cnn, "transacción");
    // Log-ins of these users are never made: any non-empty hash will do.
    const QString hash = gatekeep::hashPassword(QStringLiteral("personal"));
    std::vector<qint64> groups;
    for (int g = 0; g < ExtraGroups; ++g) {
        const qint64 group = admin.createGroup(QStringLiteral("Turno %1").arg(g));
        ok(group > 0, "grupo");
        for (int r = 0; r < RightsPerGroup; ++r)
            ok(admin.grantToGroup(rights[(g * 7 + r) % rights.size()].code, group), "derecho del grupo");
        groups.push_back(group);
    }
    for (int u = 0; u < ExtraUsers; ++u) {
        const qint64 user = admin.createUserWithHash(QStringLiteral("empleado%1").arg(u), QStringLiteral("Empleado %1").arg(u), hash);
        ok(user > 0, "usuario");
        ok(admin.addUserToGroup(user, groups[u % ExtraGroups]), "miembro");
        ok(admin.addUserToGroup(user, groups[(u * 3 + 1) % ExtraGroups]), "miembro");
        for (int r = 0; r < 3; ++r)
            ok(admin.grantToUser(rights[(u * 5 + r) % rights.size()].code, user), "derecho del usuario");
    }
    bench::check(tx.commit(), cnn, "confirmar");
}

// Microseconds per call of `step`, the best of a few rounds of `n` calls.
double microsecondsPerCall(qint64 n, const std::function<void()>& step)
{
    double best = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (qint64 i = 0; i < n; ++i)
            step();
        const double us = static_cast<double>(timer.nsecsElapsed()) / 1000.0 / static_cast<double>(n);
        best = round == 0 ? us : std::min(best, us);
    }
    return best;
}

// One line of the report: the label padded by characters, not bytes.
void printLine(const QString& label, const QString& us, const QString& ratio)
{
    std::printf("%s%s%s\n", qUtf8Printable(label.leftJustified(40)), qUtf8Printable(us.rightJustified(10)),
                qUtf8Printable(ratio.rightJustified(8)));
}

struct Case
{
    const char* name;
    const char* user;
    const char* code;
    bool held;
};

const Case kCases[] = {
    {"administrador (grupo Administradores)", "admin", "QJ1-20-30-601", true},
    {"derecho del usuario", "cajero", "QJ1-20-10-013", true},
    {"derecho del segundo grupo", "gerente", "QJ1-20-10-003", true},
    {"sin el derecho", "mesero", "QJ1-20-10-003", false},
    {"código no registrado", "admin", "QJ1-99-99-999", false},
};

void run(db::Engine engine, const char* title)
{
    bench::ScratchDatabase scratch;
    const QString error = scratch.open(engine, QStringLiteral("banco_derechos"));
    if (!error.isEmpty())
        throw bench::Failure(QStringLiteral("%1: %2").arg(QString::fromLatin1(title), error));
    db::Connection& cnn = scratch.cnn();
    bench::check(testing_support::seedTestData(cnn), cnn, "semilla");
    addStaff(cnn);

    gatekeep::UserManager users;
    users.SetConnection(&cnn);
    const qint64 n = bench::scaled(2000);

    const QString bareSql = QStringLiteral("SELECT Descripcion FROM UserRight WHERE Codigo = ?");
    const QString bareCode = QStringLiteral("QJ1-20-30-601");
    const double bare = microsecondsPerCall(n, [&] {
        const auto rs = cnn.OpenRecordset(bareSql, {bareCode});
        bench::check(rs && rs->hasRow(), cnn, "lectura del derecho");
    });

    std::printf("\n== %s (%lld comprobaciones por ronda, la mejor de %d)\n", title, static_cast<long long>(n), Rounds);
    printLine(QStringLiteral("Comprobación"), QStringLiteral("µs"), QStringLiteral("razón"));
    printLine(QStringLiteral("lectura simple del derecho"), QString::number(bare, 'f', 1), QStringLiteral("1.00"));
    for (const Case& c : kCases) {
        if (!users.Login()->Login(QString::fromUtf8(c.user), QString::fromUtf8(c.user)))
            throw bench::Failure(QStringLiteral("log-in de %1: %2").arg(QString::fromUtf8(c.user), users.Login()->LastError()));
        const QString code = QString::fromUtf8(c.code);
        const double us = microsecondsPerCall(n, [&] {
            if (users.CheckItem(code) != c.held)
                throw bench::Failure(QStringLiteral("%1: respuesta equivocada (%2)")
                                         .arg(QString::fromUtf8(c.name), users.LastError()));
        });
        printLine(QString::fromUtf8(c.name), QString::number(us, 'f', 1), QString::number(us / bare, 'f', 2));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The seeded users' hashes are of the smallest cost; log-ins are not
    // what is measured.
    gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
    try {
        std::printf("Una comprobación de derecho (CheckItem) frente a la lectura simple del derecho por su código.\n");
        run(db::Engine::SQLite, "SQLite");
        if (qEnvironmentVariable("SUITE_MARIADB_HOST").isEmpty())
            std::printf("\n== MariaDB omitido: SUITE_MARIADB_HOST no nombra un servidor.\n");
        else
            run(db::Engine::MariaDB, "MariaDB");
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "\nERROR: %s\n", e.what());
        return 1;
    }
    return 0;
}
