#include "framework/testing/Children.h"
#include "framework/testing/Script.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/vqruntime/Folders.h"

#include <gtest/gtest-spi.h>

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using vqruntime::Folder;
using vqruntime::Folders;

namespace {

TEST(TemporaryFolders, StandInForTheSuitesFoldersWhileTheyLive)
{
    const QString config = Folders::path(Folder::Config);
    QString base;
    {
        const testing_support::TemporaryFolders dir;
        ASSERT_TRUE(dir.isValid());
        base = dir.path();
        const struct { Folder folder; const char* relative; } cases[] = {
            {Folder::Config, "/config"}, {Folder::Data, "/data"}, {Folder::Cache, "/cache"},
            {Folder::Scripts, "/data/Scripts"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(Folders::path(c.folder), base + QLatin1String(c.relative)) << c.relative;
    }
    EXPECT_EQ(Folders::path(Folder::Config), config);
    EXPECT_FALSE(QFileInfo::exists(base));
}

TEST(TemporaryFolders, WriteFileMakesTheFolderOrFailsTheTest)
{
    const testing_support::TemporaryFolders dir;
    ASSERT_TRUE(dir.isValid());
    const QString nested = dir.filePath(QStringLiteral("a/b/c.txt"));
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // 3 + 1 + 3 makes 7.
    ASSERT_TRUE(testing_support::writeFile(nested, QByteArray("uno\0dos", 7)));
    QFile f(nested);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("uno\0dos", 7));

    // Under a file there is no folder to make.
    bool written = true;
    // c.txt is a file, so it cannot serve as the folder of d.txt. The result starts as true, so
    // the false checked below must come from the call.
    EXPECT_NONFATAL_FAILURE(written = testing_support::writeFile(nested + QStringLiteral("/d.txt"), "x"),
                            "cannot make the folder");
    EXPECT_FALSE(written);
}

// Scripts reach add() and value through Qt's meta-object, which is why the class needs Q_OBJECT
// and the moc file included at the end.
class Counter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int value MEMBER value)
public:
    Q_INVOKABLE int add(int n) { return value += n; }
    int value = 0;
};

TEST(ScriptHost, ScriptsReachExposedObjectsThatStayTheTests)
{
    Counter counter;
    // A QPointer turns null when its object is destroyed. The counter lives on the stack, so a
    // script engine that took ownership and deleted it would do serious damage.
    QPointer<Counter> alive(&counter);
    {
        testing_support::ScriptHost script;
        script.expose(QStringLiteral("contador"), &counter).set(QStringLiteral("paso"), 5);
        // With paso at 5 the first add gives 5 and the second 7; value is read after both, hence
        // "7|7".
        EXPECT_EQ(script.text(QStringLiteral("contador.add(paso); contador.add(2) + '|' + contador.value")),
                  QStringLiteral("7|7"));
    }
    // The engine is gone; the object is still the test's.
    EXPECT_TRUE(alive);
    EXPECT_EQ(counter.value, 7);
}

TEST(ScriptHost, AScriptErrorFailsTheTestWithItsText)
{
    testing_support::ScriptHost script;
    QJSValue result;
    EXPECT_NONFATAL_FAILURE(result = script.run(QStringLiteral("noExiste.llamar()")), "noExiste");
    EXPECT_TRUE(result.isUndefined());
}

TEST(Children, FoundByNameAtAnyDepthOrTheTestFails)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("dlgPrueba"));
    auto* layout = new QVBoxLayout(&dialog);
    // Puts the line edit one level below the dialog's own children, so the search has to go deeper
    // than those.
    auto* inner = new QWidget(&dialog);
    layout->addWidget(inner);
    auto* edit = new QLineEdit(inner);
    edit->setObjectName(QStringLiteral("txtNombre"));
    auto* button = new QPushButton(&dialog);
    button->setObjectName(QStringLiteral("cmdAceptar"));

    EXPECT_EQ(testing_support::child<QLineEdit>(dialog, "txtNombre"), edit);
    EXPECT_EQ(testing_support::child<QPushButton>(dialog, "cmdAceptar"), button);

    const struct { const char* name; const char* message; } missing[] = {
        {"txtFalta", "no QLineEdit named \"txtFalta\" in QDialog \"dlgPrueba\""},
        {"cmdAceptar", "no QLineEdit named \"cmdAceptar\""},  // there, but of another type
    };
    for (const auto& m : missing) {
        // Starts as a valid pointer, so the nullptr checked below must have been returned by the
        // search.
        QLineEdit* found = edit;
        EXPECT_NONFATAL_FAILURE(found = testing_support::child<QLineEdit>(dialog, m.name), m.message);
        EXPECT_EQ(found, nullptr) << m.name;
    }
}

} // namespace

#include "ToolsTest.moc"
