/*
 * Checks the scripted runner that answers modal dialogs in place of a person. Constructing a
 * ScriptedDialogs installs it as the current runner; expectDialog queues an object name with a
 * handler, and ui::runDialog then shows the dialog, calls the handler and returns the handler's
 * result. A dialog with no step, or with another name, fails the test and is rejected, and steps
 * left over fail when the script is destroyed. Destruction also brings back the previous runner,
 * so scripts have to be destroyed in the reverse order of their creation.
 */
#include "framework/testing/ScriptedDialogs.h"
#include "framework/ui/DialogRunner.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A small dialog with a name field that must be filled in to accept.
class NameDialog : public QDialog
{
public:
    // The object name is what a script step is matched against. The three child widgets have
    // member initialisers, so they already exist when this body names them and lays them out.
    explicit NameDialog(const char* objectName = "dlgNombre")
    {
        setObjectName(QString::fromUtf8(objectName));
        setWindowTitle(QStringLiteral("Nombre"));
        name->setObjectName(QStringLiteral("txtNombre"));
        ok->setObjectName(QStringLiteral("cmdAceptar"));
        cancel->setObjectName(QStringLiteral("cmdCancelar"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(name);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        // With an empty name the click does nothing: the dialog stays open and its result stays at
        // 0, which is Rejected.
        connect(ok, &QPushButton::clicked, this, [this] {
            if (!name->text().isEmpty())
                accept();
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    QLineEdit* name = new QLineEdit(this);
    QPushButton* ok = new QPushButton(QStringLiteral("Aceptar"), this);
    QPushButton* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
};

// Finds the widgets by the object names set in NameDialog. The value returned is the dialog's own
// result after the click: 1 if it accepted, 0 if it was rejected or refused to close.
int typeAndClick(QDialog& d, const char* text, const char* button)
{
    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("txtNombre")), QString::fromUtf8(text));
    QTest::mouseClick(d.findChild<QPushButton*>(QString::fromUtf8(button)), Qt::LeftButton);
    return d.result();
}

TEST(ScriptedDialogs, TheScriptFillsTheDialogInAndClosesIt)
{
    const struct {
        const char* name;
        ScriptedDialogs::Handler handler;
        int result;
        // The field's text after the run; it stays empty when the handler types nothing.
        QString typed;
    } cases[] = {
        {"typed and accepted", [](QDialog& d) { return typeAndClick(d, "Ana", "cmdAceptar"); }, QDialog::Accepted,
         "Ana"},
        {"cancelled", [](QDialog& d) { return typeAndClick(d, "Ana", "cmdCancelar"); }, QDialog::Rejected, "Ana"},
        {"accept refused by the dialog", [](QDialog& d) { return typeAndClick(d, "", "cmdAceptar"); },
         QDialog::Rejected, ""},
        {"answered without a click", [](QDialog&) { return int(QDialog::Accepted); }, QDialog::Accepted, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New for every row, so the queue and dialogsSeen() start empty.
        ScriptedDialogs script;
        // Set inside the handler, since the dialog is visible only while it runs; afterwards it
        // must be hidden again, even if the handler clicked nothing.
        bool shownToTheHandler = false;
        script.expectDialog("dlgNombre", [&](QDialog& d) {
            shownToTheHandler = d.isVisible();
            return c.handler(d);
        });
        NameDialog dialog;
        EXPECT_EQ(ui::runDialog(dialog), c.result);
        EXPECT_TRUE(shownToTheHandler);
        EXPECT_FALSE(dialog.isVisible()) << "exec() returns only once the dialog has closed";
        EXPECT_EQ(dialog.name->text(), c.typed);
        EXPECT_TRUE(script.allConsumed());
        EXPECT_EQ(script.dialogsSeen(), QStringList{"dlgNombre"});
    }
}

TEST(ScriptedDialogs, AHandlerMayCloseTheScreenThatHoldsTheDialog)
{
    ScriptedDialogs script;
    auto* screen = new QWidget;
    // On the heap because the screen will own and delete it; the QPointer turns null when that
    // happens.
    QPointer<QDialog> dialog = new NameDialog;
    // The flags are passed again because setParent() with only a parent clears the window type and
    // would embed the dialog in the screen.
    dialog->setParent(screen, dialog->windowFlags());
    script.expectDialog("dlgNombre", [screen](QDialog&) {
        delete screen;
        return int(QDialog::Accepted);
    });
    // The dialog is gone by the time the handler returns, so the runner has to deliver the result
    // without touching it.
    EXPECT_EQ(ui::runDialog(*dialog), QDialog::Accepted);
    EXPECT_TRUE(dialog.isNull());
}

TEST(ScriptedDialogs, ADialogNobodyScriptedFailsTheTestAndIsRejected)
{
    // The test main's runner expects nothing, like this one.
    ScriptedDialogs script;
    NameDialog dialog("dlgInesperado");
    // Neither Accepted nor Rejected, so the later check proves that runDialog really returned a
    // value.
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = ui::runDialog(dialog), "diálogo \"dlgInesperado\" (Nombre) sin respuesta");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ScriptedDialogs, ADialogOfAnotherNameFailsAndDoesNotRunTheHandler)
{
    ScriptedDialogs script;
    bool ran = false;
    // The mismatch must use this step up: if it stayed queued, the script's destructor would
    // report a second failure outside the macro below.
    script.expectDialog("dlgNombre", [&ran](QDialog&) {
        ran = true;
        return int(QDialog::Accepted);
    });
    NameDialog dialog("dlgOtro");
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = ui::runDialog(dialog), "el guion esperaba \"dlgNombre\"");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(ran);
}

TEST(ScriptedDialogs, StepsLeftOverFailAtDestruction)
{
    // The script lives inside the lambda so that its destructor runs within the macro that catches
    // the failure.
    const auto run = [] {
        ScriptedDialogs script;
        script.expectDialog("dlgAutorizacion", [](QDialog&) { return int(QDialog::Accepted); });
    };
    EXPECT_NONFATAL_FAILURE(run(), "sin abrir: dlgAutorizacion");
}

TEST(ScriptedDialogs, NestAndRestoreThePreviousRunner)
{
    ui::DialogRunner* const outer = ui::installedDialogRunner();
    ASSERT_NE(outer, nullptr) << "the test main installs one";
    {
        ScriptedDialogs first;
        EXPECT_EQ(ui::installedDialogRunner(), &first);
        {
            ScriptedDialogs second;
            EXPECT_EQ(ui::installedDialogRunner(), &second);
        }
        EXPECT_EQ(ui::installedDialogRunner(), &first);
    }
    EXPECT_EQ(ui::installedDialogRunner(), outer);

    auto replaced = std::make_unique<ScriptedDialogs>();
    // A raw pointer, so that the two can be destroyed in the wrong order on purpose.
    ScriptedDialogs* const replacement = new ScriptedDialogs;  // installed over it, destroyed after it
    EXPECT_NONFATAL_FAILURE(replaced.reset(), "ya no era el ejecutor de diálogos actual");
    EXPECT_EQ(ui::installedDialogRunner(), replacement);
    delete replacement;
    // The replacement was installed over a runner that no longer exists, so the outer one is put
    // back by hand for the tests that follow.
    ui::setDialogRunner(outer);
}

}  // namespace
