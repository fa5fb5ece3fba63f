/*
 * Checks script trust against a test database and real files in a temporary folder: what must hold
 * before Verify gives a file's text, and what takes it away again. The fixture prepares a key, a
 * script folder and one administrator on the test connection. The trust tests then write a file,
 * trust the folder, sign and verify in that order, because signing is refused while the folder is
 * not trusted. Further administrators with another key or connection play the other workstations,
 * and row counts show that repeated calls do not pile up rows.
 */
#include "framework/scriptsrc/ScriptSource.h"

#include "framework/testing/TemporaryFolders.h"
#include "framework/testing/TestDatabase.h"

#include <QDir>

#include <atomic>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order, so the administrator goes before the temporary folder it
// works in is removed.
class ScriptSourceDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this check the
        // lines below would go on with a database that was not set up.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folders.isValid());
        QString error;
        // The key here is local to SetUp. The race test opens the same path again, so both must
        // use the same name.
        auto key = connreg::InstallationKey::open(folders.filePath(QStringLiteral("clave")), true, &error);
        ASSERT_TRUE(key) << error.toStdString();
        scripts = folders.filePath(QStringLiteral("scripts"));
        ASSERT_TRUE(QDir().mkpath(scripts));
        source = std::make_unique<scriptsrc::ScriptSource>(cnn(), *key, scripts);
    }

    // The path is taken from the temporary root, not the script folder, hence the "scripts/" in
    // the callers' names. A failed write is recorded but does not stop the test.
    QString write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = folders.filePath(relative);
        EXPECT_TRUE(testing_support::writeFile(path, bytes));
        return path;
    }

    QTemporaryDir folders;
    QString scripts;
    std::unique_ptr<scriptsrc::ScriptSource> source;
};

TEST_F(ScriptSourceDbTest, OnlyASignedFileOfATrustedFolderGivesItsText)
{
    // The doubled backslash puts the escape into the file as six plain characters, so the
    // comparison also shows that Verify gives the source as written, not evaluated.
    const QByteArray text = "function Ticket(k, t) { return \"\\u00e1\" + t; }\n";
    const QString inside = write(QStringLiteral("scripts/pos.js"), text);
    // The same bytes go to three places, so only the location can explain a different answer.
    const QString outside = write(QStringLiteral("otro/pos.js"), text);
    const QString sibling = write(QStringLiteral("scripts2/pos.js"), text);

    // Nothing is trusted yet, and nothing outside a trusted folder can be signed.
    EXPECT_EQ(source->Verify(QStringLiteral("pos.js")), QString());
    EXPECT_FALSE(source->SignFile(inside));
    ASSERT_TRUE(source->AddTrustedLocation(scripts));
    ASSERT_TRUE(source->AddTrustedLocation(scripts)) << "a second time is no error";
    EXPECT_EQ(count(QStringLiteral("ut_UbicacionConfiable")), 1);

    // A trusted folder alone is not enough: the file needs its signature.
    EXPECT_EQ(source->Verify(QStringLiteral("pos.js")), QString());
    // Signed by its relative name and verified below by relative and absolute name: both forms
    // must lead to the same registered signature.
    ASSERT_TRUE(source->SignFile(QStringLiteral("pos.js"))) << source->lastError().toStdString();
    EXPECT_EQ(source->Verify(QStringLiteral("pos.js")), QString::fromUtf8(text));
    EXPECT_EQ(source->Verify(inside), QString::fromUtf8(text));
    EXPECT_FALSE(source->SignFile(outside));
    EXPECT_FALSE(source->SignFile(sibling)) << "a folder whose name only starts like a trusted one";
    EXPECT_EQ(source->Verify(outside), QString());
    EXPECT_EQ(source->Verify(QStringLiteral("falta.js")), QString());

    // A link from the trusted folder to a file elsewhere is judged where it points.
    ASSERT_TRUE(QFile::link(outside, QDir(scripts).filePath(QStringLiteral("enlace.js"))));
    // The link's own path lies under the trusted folder, but its real location is "otro/pos.js",
    // which does not.
    EXPECT_FALSE(source->SignFile(QStringLiteral("enlace.js")));
    EXPECT_EQ(source->Verify(QStringLiteral("enlace.js")), QString());
}

TEST_F(ScriptSourceDbTest, AFileChangedAfterSigningIsRefusedUntilSignedAgain)
{
    write(QStringLiteral("scripts/pos.js"), "var a = 1;\n");
    ASSERT_TRUE(source->AddTrustedLocation(scripts));
    ASSERT_TRUE(source->SignFile(QStringLiteral("pos.js")));
    // The new text has the same length as the old one, so a check of name and size alone would
    // miss the change.
    write(QStringLiteral("scripts/pos.js"), "var a = 2;\n");
    EXPECT_EQ(source->Verify(QStringLiteral("pos.js")), QString());

    ASSERT_TRUE(source->SignFile(QStringLiteral("pos.js")));
    EXPECT_EQ(count(QStringLiteral("ut_FirmaArchivo")), 1) << "signing again replaces the signature";
    EXPECT_EQ(source->Verify(QStringLiteral("pos.js")), QStringLiteral("var a = 2;\n"));

    // A signature copied in from another installation's key does not verify.
    QTemporaryDir other;
    QString error;
    auto key = connreg::InstallationKey::open(other.path(), true, &error);
    ASSERT_TRUE(key);
    // Connection, script folder and file contents are the same as for the first administrator. The
    // key is the only difference, so the refusal must come from it.
    scriptsrc::ScriptSource foreign(cnn(), *key, scripts);
    EXPECT_EQ(foreign.Verify(QStringLiteral("pos.js")), QString());
}

TEST_F(ScriptSourceDbTest, WorkstationsSigningTheSameFileEachKeepTheirOwnSignature)
{
    // Two workstations on one database whose script lies at the same path,
    // each with its own installation key.
    write(QStringLiteral("scripts/pos.js"), "var a = 1;\n");
    ASSERT_TRUE(source->AddTrustedLocation(scripts));
    ASSERT_TRUE(source->SignFile(QStringLiteral("pos.js")));
    QTemporaryDir otherFolder;
    QString error;
    const auto otherKey = connreg::InstallationKey::open(otherFolder.path(), true, &error);
    ASSERT_TRUE(otherKey);
    scriptsrc::ScriptSource other(cnn(), *otherKey, scripts);
    ASSERT_TRUE(other.SignFile(QStringLiteral("pos.js"))) << other.lastError().toStdString();
    // The first call adds this installation's row beside the other's, the second must reuse it. A
    // row added per call would make the count below 3.
    ASSERT_TRUE(other.SignFile(QStringLiteral("pos.js")));

    EXPECT_EQ(count(QStringLiteral("ut_FirmaArchivo")), 2) << "one signature per installation, replaced in place";
    EXPECT_EQ(source->Verify(QStringLiteral("pos.js")), QStringLiteral("var a = 1;\n"))
        << "the second workstation's signature did not replace the first's";
    EXPECT_EQ(other.Verify(QStringLiteral("pos.js")), QStringLiteral("var a = 1;\n"));
    EXPECT_NE(source->Verify(QStringLiteral("pos.js")), QString());

    // A signature kept from before signatures named their installation
    // still serves the installation whose key made it, and no other.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM ut_FirmaArchivo WHERE Instalacion = ?"),
                              {otherKey->publicId()}));
    // The DELETE has left just the first installation's row, so this UPDATE can do without a
    // WHERE.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE ut_FirmaArchivo SET Instalacion = ''")));
    EXPECT_EQ(source->Verify(QStringLiteral("pos.js")), QStringLiteral("var a = 1;\n"));
    // This installation has no row of its own left, and the remaining signature was made with the
    // other key.
    EXPECT_EQ(other.Verify(QStringLiteral("pos.js")), QString());
}

TEST_F(ScriptSourceDbTest, TerminalsTrustingTheSameFolderAtOnceAllSucceed)
{
    QString error;
    const auto key = connreg::InstallationKey::open(folders.filePath(QStringLiteral("clave")), false, &error);
    ASSERT_TRUE(key);
    // Atomic because the terminals' callbacks may overlap while they count.
    std::atomic<int> trusted{0};
    const QStringList failed = database().raceTerminals(20, [&](db::Connection& connection, int) {
        // An administrator keeps a reference to its connection, so each terminal builds its own on
        // the connection it is handed.
        scriptsrc::ScriptSource terminal(connection, *key, scripts);
        if (terminal.AddTrustedLocation(scripts))
            ++trusted;
    });
    EXPECT_TRUE(failed.isEmpty()) << failed.join(QLatin1Char('\n')).toStdString();
    // One row is stored, yet all 20 calls must answer true: a terminal that finds the folder
    // already added by another has still succeeded.
    EXPECT_EQ(trusted.load(), 20);
    EXPECT_EQ(count(QStringLiteral("ut_UbicacionConfiable")), 1);
}

TEST_F(ScriptSourceDbTest, PathsAndAliases)
{
    EXPECT_EQ(source->ScriptFolder(0), QDir::cleanPath(scripts));
    EXPECT_EQ(source->ResolvePath(QStringLiteral("reportes\\venta.xpr")), scripts + QStringLiteral("/reportes/venta.xpr"));
    // An absolute path is not put under the script folder, but its ".." is still folded. The file
    // need not exist.
    EXPECT_EQ(source->ResolvePath(QStringLiteral("/tmp/x/../y.js")), QStringLiteral("/tmp/y.js"));
    EXPECT_EQ(source->ResolvePath(QStringLiteral("  ")), QString());
    // The folder and only the last suffix are dropped, so a dot inside the name stays.
    EXPECT_EQ(source->ModuleAlias(QStringLiteral("modulos/extra.v2.js")), QStringLiteral("extra.v2"));
    EXPECT_FALSE(source->AddTrustedLocation(QStringLiteral("no-existe")));
}

} // namespace
