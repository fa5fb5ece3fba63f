// The back office and the waiter terminal on one workstation: a waiter's
// identification text set in his editor is the one the terminal's number pad
// accepts.
#include "backoffice/host/BackofficeStart.h"
#include "pos/floorpad/FloorpadStart.h"
#include "pos/floorpad/systemtests/Floor.h"

#include "framework/ui/MessageService.h"
#include "framework/widgets/DataGrid.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

namespace {

class WaiterTerminalDayTest : public system_tests::FloorSystemTest
{
protected:
    void prepareProgram() override
    {
        if (m_backoffice)
            backoffice::prepareProgram();
        else
            FloorSystemTest::prepareProgram();
    }
    void runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out) override
    {
        if (m_backoffice)
            backoffice::start(app, QStringList{commandLine}, out);
        else
            FloorSystemTest::runProgram(app, commandLine, out);
    }

    // The back office started on this workstation, the administrator logged
    // in by touch: its main window.
    QWidget* openBackoffice()
    {
        m_backoffice = true;
        prepareProgram();
        startProgram(QStringLiteral("Ejemplo/"));
        if (!find("frmLogIn"))
            return nullptr;
        logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        return find("frmBackoffice");
    }
    void closeBackoffice()
    {
        killProgram();
        m_backoffice = false;
        prepareProgram();
    }

    // The waiter terminal started and logged in by touch, its first centre
    // chosen: the waiter list.
    QWidget* openWaiterList()
    {
        startAndLogIn();
        return chooseFirstCentre();
    }

    bool m_backoffice = false;
};

TEST_F(WaiterTerminalDayTest, AnIdentificationTextSetInTheBackOfficeIsTheOneTheWaiterTerminalAccepts)
{
    QWidget* window = openBackoffice();
    ASSERT_TRUE(window);
    dialogs.expectDialog(QStringLiteral("dlgBrowser"), [&](QDialog& d) {
        QAbstractItemView* grid = find<widgets::DataGrid>("grdRegistros", &d)->view();
        int ana = -1;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            for (int column = 0; column < grid->model()->columnCount(); ++column)
                if (grid->model()->index(row, column).data().toString() == QString::fromUtf8("Ana López"))
                    ana = row;
        EXPECT_GE(ana, 0);
        if (ana >= 0) {
            tapRow(grid, ana);
            tap("cmdEditar", &d);
        }
        tap("cmdCerrar", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgAgente"), [&](QDialog& d) {
        dialogs.expectDialog(QStringLiteral("dlgCadenaAgente"), [&](QDialog& text) {
            // What is stored is never shown.
            EXPECT_TRUE(find<QLineEdit>("txtCadena", &text)->text().isEmpty());
            type("txtCadena", QStringLiteral("2468"), &text);
            snap(QStringLiteral("cadena"));
            tap("cmdAceptar", &text);
            return text.result();
        });
        tap("btnCfgTM", &d);
        tap("cmdAceptar", &d);
        return d.result();
    });
    tap("mnuMeseros", window);
    EXPECT_TRUE(dialogs.allConsumed());
    // The text is kept only transformed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tlvnPWDAgente p JOIN Agente a ON a.Sys_PK = p.FKAgente "
                                   "WHERE a.Codigo = 'M02' AND p.Cadena LIKE 'w1$%'")),
              1);
    closeBackoffice();

    QWidget* list = openWaiterList();
    ASSERT_TRUE(list);
    // Her old text no longer identifies her; the new one does.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Información incorrecta."));
    typeOnPad(list, QStringLiteral("1002"));
    tap("btnNum_10", list);
    tap("btnNum_12", list);
    typeOnPad(list, QStringLiteral("2468"));
    tap("btnNum_10", list);
    settle();
    // Her tables open, in her name.
    QWidget* tables = shown("frmTableService");
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->windowTitle(), QString::fromUtf8("Terminal de meseros - Ana López- M02"));
}

} // namespace
